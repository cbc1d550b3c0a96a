// Sanitizer settings of the plug-in shell tests (scripts/test-sanitizers.sh).
//
// FailedPrepareLeavesTheProcessorPassingAudioThrough caps the address space
// so that prepareToPlay runs out of memory for real. Without a sanitizer the
// refused allocation returns a null pointer, which JUCE turns into
// std::bad_alloc; AddressSanitizer would instead end the whole run. With
// this setting its allocator also returns null, so the test checks the same
// path under the sanitizer; any other failed allocation still fails its
// test through std::bad_alloc.

#if defined(__has_feature)
 #if __has_feature(address_sanitizer)
extern "C" const char* __asan_default_options();

extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}
 #endif
#endif
