/*
 * Turns a sound file into decoded PCM at the output rate or into a streamed sound. The format is
 * taken from the first four bytes: "RIFF" goes to the WAV reader and "OggS" to the Vorbis reader,
 * and anything else throws a cStringA. decode always returns a full buffer. load decodes WAV
 * whole, while Vorbis goes through loadVorbis, which keeps long files at the output rate as their
 * compressed bytes for streaming. The byte-vector overload sends Ogg data straight to loadVorbis
 * and wraps any other data in an in-memory stream.
 */
#include "engine/media/SoundDecoder.h"

#include "engine/core/String.h"
#include "engine/media/SoundStream.h"
#include "engine/media/VorbisReader.h"
#include "engine/media/WavReader.h"
#include "engine/platform/AudioOutput.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Engine {

namespace {

enum eFormat { FORMAT_WAV, FORMAT_OGG };

// The format by the first bytes; the stream is left at its start.
eFormat detect(IDataStream& stream) {
    char magic[4] = {};
    stream.seek(0, IDataStream::SEEK_FROM_START);
    // Any read shorter than four bytes counts as too short.
    if (stream.read(magic, 4) != 4)
        throw cStringA(std::string("sound file too short"));
    // The readers start at the start of the stream, so a stream that cannot seek back to 0 is
    // rejected rather than read from byte 4.
    if (stream.seek(0, IDataStream::SEEK_FROM_START) != 0)
        throw cStringA(std::string("sound file cannot be read again from its start"));
    if (std::memcmp(magic, "RIFF", 4) == 0)
        return FORMAT_WAV;
    if (std::memcmp(magic, "OggS", 4) == 0)
        return FORMAT_OGG;
    throw cStringA(std::string("unknown sound format"));
}

// A file read whole, as a stream for the WAV reader.
class cByteStream : public IDataStream {
public:
    // Holds a reference, so the vector must outlive the stream, as it does inside load(bytes).
    explicit cByteStream(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    int64_t getSize() override { return int64_t(m_bytes.size()); }
    int32_t seek(int32_t offset, int origin) override {
        // Any origin other than current or end counts as the start.
        const int64_t base = origin == SEEK_FROM_CURRENT ? m_position
                             : origin == SEEK_FROM_END   ? int64_t(m_bytes.size())
                                                         : 0;
        // Positions are clamped to [0, size]: seeking -10 from the start gives 0, and seeking past
        // the end gives the size.
        m_position = std::min<int64_t>(std::max<int64_t>(base + offset, 0), int64_t(m_bytes.size()));
        return int32_t(m_position);
    }
    int32_t read(void* buffer, int32_t count) override {
        // A negative count reads nothing; asking for 100 bytes with 30 left copies 30 and returns
        // 30.
        const int64_t n = std::min<int64_t>(std::max(count, 0), int64_t(m_bytes.size()) - m_position);
        if (n > 0)
            std::memcpy(buffer, m_bytes.data() + m_position, size_t(n));
        m_position += n;
        return int32_t(n);
    }
    // Read-only: writes store nothing and report 0 bytes.
    int32_t write(const void*, int32_t) override { return 0; }
    void close() override {}

private:
    const std::vector<uint8_t>& m_bytes;
    int64_t m_position = 0;
};

// Taken and returned by value, so the caller's buffer moves through without a copy.
cSoundBuffer atOutputRate(cSoundBuffer buffer) {
    buffer.resample(Platform::AUDIO_SAMPLE_RATE);
    buffer.fit();
    return buffer;
}

} // namespace

// Unlike load, this path does not call compactMono.
cSoundBuffer cSoundDecoder::decode(IDataStream& stream) {
    if (detect(stream) == FORMAT_WAV)
        return atOutputRate(cWavReader::read(stream));
    return atOutputRate(cVorbisReader::read(stream));
}

cLoadedSound cSoundDecoder::load(IDataStream& stream) {
    cLoadedSound sound;
    // Effects are mono: the mixer holds one channel of them.
    if (detect(stream) == FORMAT_WAV) {
        cSoundBuffer buffer = atOutputRate(cWavReader::read(stream));
        buffer.compactMono();
        sound.buffer = std::make_shared<const cSoundBuffer>(std::move(buffer));
        return sound;
    }
    // The whole file is read into memory because a streamed sound keeps the bytes themselves.
    return loadVorbis(cVorbisReader::readAll(stream));
}

cLoadedSound cSoundDecoder::load(std::vector<uint8_t> bytes) {
    // Ogg data moves on without a copy; other data, including data under four bytes, goes to the
    // stream path, where detect rejects what it cannot name.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        return loadVorbis(std::move(bytes));
    cByteStream stream(bytes);
    return load(stream);
}

cLoadedSound cSoundDecoder::loadVorbis(std::vector<uint8_t> bytes) {
    cLoadedSound sound;
    bool streams = false;
    {
        // The probe lives in its own scope so that it is gone before the bytes are moved away.
        cVorbisDecoder probe(bytes.data(), bytes.size());
        // Only a file already at the output rate can stream, since the streamed path never passes
        // through atOutputRate. It must also last at least STREAM_SECONDS.
        streams = probe.getSampleRate() == Platform::AUDIO_SAMPLE_RATE &&
                  probe.getFrameCount() >= int64_t(STREAM_SECONDS) * Platform::AUDIO_SAMPLE_RATE;
    }
    if (streams) {
        sound.streamed = std::make_shared<const cStreamedSound>(std::move(bytes));
        return sound;
    }
    // Short files and files at other rates are decoded whole and resampled.
    cSoundBuffer buffer = atOutputRate(cVorbisReader::read(bytes.data(), bytes.size()));
    buffer.compactMono();
    sound.buffer = std::make_shared<const cSoundBuffer>(std::move(buffer));
    return sound;
}

} // namespace Engine
