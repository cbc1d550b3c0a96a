#pragma once

// Small audio files taken apart and put together again with chunks, blocks
// and pages that lie: what a damaged disk, a cut-off download or someone who
// wants to harm the program puts in front of the renderer. The real files
// come from the renderer's fuzzing seeds (tests/fuzz/corpus/render-input).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ForgedAudioFiles
{
// The bytes of a seed file of tests/fuzz/corpus/render-input.
std::string seed (const std::string& name);

// One chunk of a RIFF (WAV, little-endian) or FORM (AIFF, big-endian) file.
// `claimedSize` is what its header says, when that is not its real size.
struct Chunk
{
    std::string id;
    std::string body;
    std::optional<uint32_t> claimedSize;
};

enum class Endian { little, big };

// The chunks after a RIFF or FORM file's 12-byte header.
std::vector<Chunk> chunksOf (const std::string& file, Endian endian);

// The body of the first chunk named `id`, or empty.
std::string bodyOf (const std::vector<Chunk>& chunks, const std::string& id);

// "RIFF"/"FORM", the size of what follows, the form type, the chunks (each
// padded to an even length).
std::string container (const std::string& head, const std::string& form, const std::vector<Chunk>& chunks, Endian endian);

// One metadata block of a FLAC file: its type and body, and the length its
// header claims when that is not its real length.
struct FlacBlock
{
    int type;
    std::string body;
    std::optional<uint32_t> claimedLength;
};

// A FLAC file's metadata blocks and, separately, its frames.
std::vector<FlacBlock> flacBlocksOf (const std::string& file, std::string& frames);

std::string flacFile (const std::vector<FlacBlock>& blocks, const std::string& frames);

// The Ogg file with the granule position of its last page replaced (and
// the page's checksum made right again), so that it claims another length.
std::string withLastGranule (const std::string& ogg, int64_t granule);

std::string littleEndian32 (uint32_t value);
std::string bigEndian32 (uint32_t value);
}
