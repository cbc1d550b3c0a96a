/*
 * Takes small audio files apart into RIFF or FORM chunks, FLAC metadata blocks and frames, or Ogg
 * pages, and puts them together again so that a test can change one part. chunksOf and
 * flacBlocksOf split a seed into parts a test can edit. container and flacFile rebuild the bytes,
 * writing claimedSize or claimedLength into a header when one is set but always writing the real
 * body, so a header can claim what is not there. withLastGranule edits the final Ogg page in place
 * and recomputes its checksum, so the page stays valid.
 */
#include "tests/tools/ForgedAudioFiles.h"

#include <juce_core/juce_core.h>

namespace
{
// Takes the byte at `at` as most significant for big-endian and the byte at `at + 3` for
// little-endian, so bytes 10 00 00 00 give 0x10 little-endian and 0x10000000 big-endian; callers
// keep `at + 4` within `bytes`.
uint32_t read32 (const std::string& bytes, size_t at, ForgedAudioFiles::Endian endian)
{
    uint32_t value = 0;

    for (int i = 0; i < 4; ++i)
    {
        const auto byte = (uint32_t) (uint8_t) bytes[at + (size_t) (endian == ForgedAudioFiles::Endian::big ? i : 3 - i)];
        value = (value << 8) | byte;
    }

    return value;
}

// The checksum of an Ogg page: CRC-32 with the polynomial 0x04c11db7, no
// reflection, computed with the checksum field zeroed.
uint32_t oggChecksum (const std::string& page)
{
    // Starts from 0, feeds each byte in at the top, shifts out the most significant bit first, and
    // applies no final inversion.
    uint32_t crc = 0;

    for (const char c : page)
    {
        crc ^= (uint32_t) (uint8_t) c << 24;

        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }

    return crc;
}
} // namespace

namespace ForgedAudioFiles
{
std::string seed (const std::string& name)
{
    const auto file = juce::File (OMBREVANE_SOURCE_DIR).getChildFile ("tests/fuzz/corpus/render-input").getChildFile (name);
    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes) || bytes.getSize() == 0)
        return {};

    return std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

std::string littleEndian32 (uint32_t value)
{
    return { (char) (value & 0xff), (char) ((value >> 8) & 0xff), (char) ((value >> 16) & 0xff), (char) (value >> 24) };
}

std::string bigEndian32 (uint32_t value)
{
    return { (char) (value >> 24), (char) ((value >> 16) & 0xff), (char) ((value >> 8) & 0xff), (char) (value & 0xff) };
}

std::vector<Chunk> chunksOf (const std::string& file, Endian endian)
{
    std::vector<Chunk> chunks;

    // Starts past the 12-byte head and stops once no 8-byte chunk header fits. substr cuts a body
    // that claims more than the file holds, and an odd size skips one pad byte, so a 17-byte chunk
    // moves `at` on by 26.
    for (size_t at = 12; at + 8 <= file.size();)
    {
        const uint32_t size = read32 (file, at + 4, endian);
        chunks.push_back ({ file.substr (at, 4), file.substr (at + 8, size), {} });
        at += 8 + (size_t) size + (size & 1);
    }

    return chunks;
}

std::string bodyOf (const std::vector<Chunk>& chunks, const std::string& id)
{
    for (const auto& chunk : chunks)
        if (chunk.id == id)
            return chunk.body;

    return {};
}

std::string container (const std::string& head, const std::string& form, const std::vector<Chunk>& chunks, Endian endian)
{
    const auto size = [endian] (uint32_t value) { return endian == Endian::big ? bigEndian32 (value) : littleEndian32 (value); };
    std::string body = form;

    for (const auto& chunk : chunks)
    {
        // The header takes the claimed size when there is one, but the real body follows, so a
        // chunk can claim 4 GB while holding 64 bytes; the pad byte is not counted in the chunk's
        // own size.
        body += chunk.id + size (chunk.claimedSize.value_or ((uint32_t) chunk.body.size())) + chunk.body;

        if (chunk.body.size() % 2 != 0)
            body += '\0';
    }

    return head + size ((uint32_t) body.size()) + body;
}

std::vector<FlacBlock> flacBlocksOf (const std::string& file, std::string& frames)
{
    std::vector<FlacBlock> blocks;
    size_t at = 4;

    // Each block header has the last-block flag in the top bit of its first byte, the type in the
    // low 7 bits, and a 24-bit length in the next three bytes; reading ends after the flagged
    // block.
    for (bool last = false; ! last && at + 4 <= file.size();)
    {
        const auto header = (uint8_t) file[at];
        const uint32_t length = read32 (file, at, Endian::big) & 0xffffff;
        blocks.push_back ({ header & 0x7f, file.substr (at + 4, length), {} });
        last = (header & 0x80) != 0;
        at += 4 + length;
    }

    // jmin keeps a length that runs past the end from making substr throw; the frames are then
    // empty.
    frames = file.substr (juce::jmin (at, file.size()));
    return blocks;
}

std::string flacFile (const std::vector<FlacBlock>& blocks, const std::string& frames)
{
    std::string file = "fLaC";

    for (size_t i = 0; i < blocks.size(); ++i)
    {
        const uint32_t length = blocks[i].claimedLength.value_or ((uint32_t) blocks[i].body.size());
        // The last flag follows position in `blocks`, so a list cut down to two blocks still ends
        // its metadata properly.
        file += (char) (blocks[i].type | (i + 1 == blocks.size() ? 0x80 : 0));
        file += bigEndian32 (length).substr (1);
        file += blocks[i].body;
    }

    return file + frames;
}

std::string withLastGranule (const std::string& ogg, int64_t granule)
{
    const auto last = ogg.rfind ("OggS");
    std::string page = ogg.substr (last);

    // The granule position fills bytes 6 to 13, least significant first: 2^40 puts 1 in byte 11
    // and 0 in the others. The checksum at bytes 22 to 25 is zeroed while the CRC is computed,
    // then written little-endian.
    for (int i = 0; i < 8; ++i)
        page[6 + (size_t) i] = (char) ((uint64_t) granule >> (8 * i));

    page.replace (22, 4, std::string (4, '\0'));
    const uint32_t crc = oggChecksum (page);
    page.replace (22, 4, littleEndian32 (crc));
    return ogg.substr (0, last) + page;
}
}
