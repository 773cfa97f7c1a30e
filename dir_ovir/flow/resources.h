// The one list of the files of resource/ the game reads by name: the pictures
// and sound effects it registers under their keys at start-up, the two music
// files the scenes play and the map every game loads. The tests, the tools
// and the shell tests (write-test-resources --list) read it from here.
#pragma once

#include "dir_ovir/flow/game_config.h"
#include "dir_ovir/flow/resource_keys.h"

#include <string_view>

enum class ResourceKind { Picture, Effect, Music, Map };

struct Resource {
    ResourceKind kind;
    const char* key;  // the store key of a picture or effect; "" for music and the map
    const char* file;
};

// Pictures and effects are registered in this order; the pictures first.
inline constexpr Resource kResources[] = {
    {ResourceKind::Picture, kTukPicture, "resource/image/tuk.bmp"},
    {ResourceKind::Picture, kFieldPicture, "resource/image/field.bmp"},
    {ResourceKind::Picture, kMsgPicture, "resource/image/msg.bmp"},
    {ResourceKind::Effect, kHealSound, "resource/sound/heal.wav"},
    {ResourceKind::Effect, kKeyItemSound, "resource/sound/itemget.wav"},
    {ResourceKind::Effect, kItemSound, "resource/sound/itemget2.wav"},
    {ResourceKind::Effect, kDamageSound, "resource/sound/damage.wav"},
    {ResourceKind::Effect, kJumpSound, "resource/sound/jump.wav"},
    {ResourceKind::Music, "", kPlayMusic},
    {ResourceKind::Music, "", kStoryMusic},
    {ResourceKind::Map, "", kMapFile},
};

// The file of the picture or effect stored under key; "" for an unknown key.
// Called by artgen, which writes the pictures where the game reads them, and
// by the tests; the game itself registers from the table.
constexpr const char* resourceFile(std::string_view key)
{
    for (const Resource& resource : kResources) {
        if (resource.kind != ResourceKind::Music && resource.kind != ResourceKind::Map && key == resource.key)
            return resource.file;
    }
    return "";
}

// Starts decoding every effect in full, each in a helper process, in the
// background (Yarn_prepareWAV). Called by startGame before Yarn_init, so the
// helpers run while SDL starts.
void prepareEffects();

// Registers the game's pictures and sound effects under their keys, and
// starts decoding the tunes in the background (Yarn_prepareBgm). Called
// once by startGame after Yarn_init; the first failing load ends the run with
// that loader's message.
void loadResources();
