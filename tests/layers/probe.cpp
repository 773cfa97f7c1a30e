// A game source with one #include chosen by the build (PROBE_HEADER): built
// with the game library's include path, as every source of dir_ovir/ is.
#include PROBE_HEADER

int layerProbe()
{
    return 0;
}
