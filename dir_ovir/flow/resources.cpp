#include "dir_ovir/flow/resources.h"

#include "dir_ovir/flow/game_config.h"
#include "yarn/yarn.h"

namespace {

// Red -1: the colour of a picture's top-left pixel is its transparent colour.
constexpr int kKeyTopLeft = -1;

struct Resource {
    bool picture;
    const char* key;
    const char* file;
};

// Loaded in this order; the pictures come first.
constexpr Resource kResources[] = {
    {true, "tuk", "resource/image/tuk.bmp"},
    {true, "field", "resource/image/field.bmp"},
    {true, "msg", "resource/image/msg.bmp"},
    {false, "heal", "resource/sound/heal.wav"},
    {false, "itemget", "resource/sound/itemget.wav"},
    {false, "itemget2", "resource/sound/itemget2.wav"},
    {false, "damage", "resource/sound/damage.wav"},
    {false, "jump", "resource/sound/jump.wav"},
};

}  // namespace

void loadResources()
{
    for (const Resource& resource : kResources) {
        if (resource.picture)
            Yarn_loadBMP(resource.key, resource.file, kKeyTopLeft, 0, 0);
        else
            Yarn_loadWAV(resource.key, resource.file);
    }
}

std::vector<const char*> gameFiles()
{
    std::vector<const char*> files;
    for (const Resource& resource : kResources)
        files.push_back(resource.file);
    files.push_back(kPlayMusic);
    files.push_back(kStoryMusic);
    files.push_back(kMapFile);
    return files;
}
