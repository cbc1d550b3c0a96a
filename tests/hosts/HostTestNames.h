#pragma once

#include "HostedPlugin.h"

#include <gtest/gtest.h>

// Every host test runs once per format: ".../VST3" and ".../LV2".
#define OMBREVANE_FOR_EACH_FORMAT(suite)                                                   \
    INSTANTIATE_TEST_SUITE_P (Formats, suite,                                              \
                              ::testing::Values (PluginKind::vst3, PluginKind::lv2),       \
                              [] (const auto& info) { return toString (info.param).toStdString(); })
