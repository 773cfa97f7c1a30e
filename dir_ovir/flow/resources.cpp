#include "dir_ovir/flow/resources.h"

#include "yarn/yarn.h"

namespace {

// Red -1: the colour of a picture's top-left pixel is its transparent colour.
constexpr int kKeyTopLeft = -1;

}  // namespace

void prepareEffects()
{
    for (const Resource& resource : kResources) {
        if (resource.kind == ResourceKind::Effect)
            Yarn_prepareWAV(resource.file);
    }
}

void loadResources()
{
    prepareEffects();  // nothing more when startGame has
    for (const Resource& resource : kResources) {
        if (resource.kind == ResourceKind::Picture)
            Yarn_loadBMP(resource.key, resource.file, kKeyTopLeft, 0, 0);
        else if (resource.kind == ResourceKind::Effect)
            Yarn_loadWAV(resource.key, resource.file);
    }
    // The tunes are first played when a scene starts them: their helpers
    // (the longest, a tune decoded in full) start only now, so they do not
    // hold up the first frame.
    for (const Resource& resource : kResources) {
        if (resource.kind == ResourceKind::Music)
            Yarn_prepareBgm(resource.file);
    }
}
