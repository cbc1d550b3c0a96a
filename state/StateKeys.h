#pragma once

// Root properties of the state tree that belong to the front panel.
namespace StateKeys
{
    inline constexpr const char* treeType = "PARAMETERS";
    inline constexpr const char* presetName = "presetName";
    inline constexpr const char* leftReelOffset = "leftReelOffset";
    inline constexpr const char* rightReelOffset = "rightReelOffset";
    inline constexpr const char* headCenterOffset = "headCenterOffset";
    inline constexpr const char* showHelperMessages = "showHelperMessages";

    inline constexpr const char* unsavedPresetName = "UNSAVED PATCH";
}
