#pragma once

// Constants shared by the stages of the audio engine.
namespace EngineConstants
{
// 2 pi as the audio path uses it, in single precision.
inline constexpr float twoPi = 6.2831855f;
}
