/* cursor-probe: prints "shown" or "hidden" for the mouse cursor as the X
 * server draws it now (XFixes cursor image: hidden means every pixel is fully
 * transparent, as for the blank cursor a program sets to hide it). Exit 1
 * with one line when the display or XFixes is not there. */
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>

int main(void)
{
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fputs("cursor-probe: cannot open the display\n", stderr);
        return 1;
    }
    int event, error;
    if (!XFixesQueryExtension(display, &event, &error)) {
        fputs("cursor-probe: the X server has no XFixes\n", stderr);
        return 1;
    }
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) {
        fputs("cursor-probe: no cursor image\n", stderr);
        return 1;
    }
    unsigned long visible = 0;
    for (unsigned long i = 0; i < (unsigned long)image->width * image->height; ++i)
        visible += (image->pixels[i] >> 24) != 0;
    printf("%s %ux%u %lu\n", visible ? "shown" : "hidden", image->width, image->height, visible);
    XFree(image);
    XCloseDisplay(display);
    return 0;
}
