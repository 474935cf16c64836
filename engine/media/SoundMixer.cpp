/*
 * Mixes samples on channels for the audio output. Samples and channels live in maps keyed by
 * handles that are unique across the process. One mutex guards both maps, and control calls and
 * fillAudio both take it. fillAudio runs on the output thread: it zeroes a 32-bit stereo
 * accumulator and adds each playing, unpaused channel through mixBuffer (frames in memory) or
 * mixStream (decoded block by block). It then marks ended channels, drops those not kept, and has
 * limit scale the sum down to 16 bits. A channel goes from READY to PLAYING through play or
 * startChannel, and from PLAYING to ENDED when its frames run out.
 */
#include "engine/media/SoundMixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace Engine {

namespace {

int clampVolume(int volume) {
    // Values outside 0..100 are clamped: -5 becomes 0 and 150 becomes 100.
    return volume < 0 ? 0 : volume > 100 ? 100 : volume;
}

// Handles are unique in the process, also across mixers, so that a stale handle kept past a
// sound system's end never names a sound of the next one.
std::atomic<int> g_nextSample{1};
std::atomic<int> g_nextChannel{1};

int nextHandle(std::atomic<int>& counter) {
    // fetch_add returns the value before the increment; atomic addition wraps past the largest int
    // into negative values, which the test below catches, so 0 and negative handles are never
    // returned.
    int handle = counter.fetch_add(1);
    if (handle <= 0) {
        // Wrapped after two billion handles: start over above 0.
        counter = 2;
        handle = 1;
    }
    return handle;
}

// A lowered gain is held 20 ms, longer than a cycle of the lowest tones the sounds carry, so the
// limiter does not ripple within a wave; then it comes back with a time constant of 100 ms.
constexpr int kLimitHoldFrames = Platform::AUDIO_SAMPLE_RATE / 50;
// Per-frame share of the gap to 1 that the gain closes: 1 - exp(-1 / (0.1 * rate)), so after 0.1 s
// about 37% of the gap remains.
const double kLimitRelease = 1.0 - std::exp(-1.0 / (0.1 * Platform::AUDIO_SAMPLE_RATE));
// Close enough to 1 to snap back to the exact sum: a step of at most 3 in 30900.
constexpr double kLimitFull = 0.9999;

} // namespace

int cSoundMixer::addEntry(sSample sample) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The handle is drawn under the mixer's lock, but the counter is shared with every other
    // mixer.
    int handle = nextHandle(g_nextSample);
    m_samples[handle] = std::move(sample);
    return handle;
}

int cSoundMixer::addSample(std::shared_ptr<const cSoundBuffer> sample) {
    return addEntry({std::move(sample), nullptr});
}

int cSoundMixer::addSample(std::shared_ptr<const cStreamedSound> sample) {
    return addEntry({nullptr, std::move(sample)});
}

bool cSoundMixer::isStreamed(int sample) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_samples.find(sample);
    // An unknown handle is not streamed.
    return found != m_samples.end() && found->second.streamed;
}

size_t cSoundMixer::getSampleMemory() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t bytes = 0;
    for (const auto& entry : m_samples) {
        if (entry.second.buffer)
            bytes += entry.second.buffer->getMemorySize();
        if (entry.second.streamed)
            bytes += entry.second.streamed->getMemorySize();
    }
    return bytes;
}

void cSoundMixer::removeSample(int sample) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Erasing an unknown handle does nothing.
    m_samples.erase(sample);
}

int cSoundMixer::play(int sample, bool loop, int group, bool start, int volume, bool keep, bool paused) {
    // The entry is copied under the lock and the lock is released, so opening a stream, which
    // decodes, does not hold up fillAudio.
    sSample source;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_samples.find(sample);
        if (found != m_samples.end())
            source = found->second;
    }
    // An unknown or removed sample gives an error instead of a channel.
    if (!source.buffer && !source.streamed)
        return ERROR_UNKNOWN_SAMPLE;
    sChannel channel;
    channel.sample = source.buffer;
    // The stream opens and decodes its first block here, not on the output's thread.
    if (source.streamed) {
        try {
            channel.stream = source.streamed->open();
        } catch (...) {
            // Any failure to open the stream is reported as the same error.
            return ERROR_UNKNOWN_SAMPLE;
        }
    }
    // The lock is taken again to insert a channel that already has all its fields, including
    // paused, so fillAudio never sees it half set.
    std::lock_guard<std::mutex> lock(m_mutex);
    channel.loop = loop;
    channel.keep = keep;
    channel.group = group;
    channel.volume = clampVolume(volume);
    // A channel created without start waits in READY until startChannel.
    channel.state = start ? PLAYING : READY;
    channel.paused = paused;
    int handle = nextHandle(g_nextChannel);
    m_channels[handle] = std::move(channel);
    return handle;
}

int cSoundMixer::getStatus(int channel) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_channels.find(channel);
    // Unknown, READY and kept ENDED channels all report stopped.
    if (found == m_channels.end() || found->second.state != PLAYING)
        return CHANNEL_STOPPED;
    // The mixer-wide pause also reports the channel as paused.
    return found->second.paused || m_paused ? CHANNEL_PAUSED : CHANNEL_PLAYING;
}

void cSoundMixer::pauseChannel(int channel, bool pause) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_channels.find(channel);
    if (found != m_channels.end())
        found->second.paused = pause;
}

void cSoundMixer::startChannel(int channel) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_channels.find(channel);
    if (found == m_channels.end())
        return;
    sChannel& c = found->second;
    // Only an ended channel restarts from frame 0 with its stream rewound; a READY or PLAYING one
    // keeps its position. Either way it is unpaused.
    if (c.state == ENDED) {
        c.position = 0;
        if (c.stream)
            c.stream->rewind();
    }
    c.state = PLAYING;
    c.paused = false;
}

void cSoundMixer::stopChannel(int channel) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Erasing under the lock destroys the channel and its stream before the next fillAudio can
    // reach them.
    m_channels.erase(channel);
}

void cSoundMixer::setChannelVolume(int channel, int volume) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_channels.find(channel);
    if (found != m_channels.end())
        found->second.volume = clampVolume(volume);
}

int cSoundMixer::getChannelVolume(int channel) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_channels.find(channel);
    // An unknown channel reports volume 0.
    return found == m_channels.end() ? 0 : found->second.volume;
}

void cSoundMixer::setGroupVolume(int group, int volume) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& entry : m_channels) {
        if (entry.second.group == group)
            entry.second.volume = clampVolume(volume);
    }
}

void cSoundMixer::setPaused(bool paused) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_paused = paused;
}

size_t cSoundMixer::getChannelCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_channels.size();
}

// Adds frames from the sample's interleaved 16-bit data into m_mix, scaled by the channel volume.
bool cSoundMixer::mixBuffer(sChannel& c, int frameCount) {
    const std::vector<int16_t>& pcm = c.sample->getFrames();
    const size_t length = c.sample->getFrameCount();
    const int32_t volume = c.volume;
    size_t out = 0;
    while (out < size_t(frameCount)) {
        // A looping sample wraps to 0, but an empty one ends so that the loop cannot spin forever.
        if (c.position >= length) {
            if (c.loop && length > 0)
                c.position = 0;
            else
                return false;
        }
        // Example: length 1000, position 900, frameCount 256 gives a run of 100; a loop then wraps
        // and the next run is 156.
        const size_t run = std::min(length - c.position, size_t(frameCount) - out);
        int32_t* target = &m_mix[out * 2];
        if (c.sample->getChannels() == 1) {
            const int16_t* source = &pcm[c.position];
            for (size_t i = 0; i < run; ++i) {
                // Linear volume, then the same value goes to both sides: 20000 at volume 50 adds
                // 10000 left and right.
                const int32_t value = int32_t(source[i]) * volume / 100;
                target[i * 2] += value;
                target[i * 2 + 1] += value;
            }
        } else {
            // Stereo data is interleaved, so frame position p starts at index 2p.
            const int16_t* source = &pcm[c.position * 2];
            for (size_t i = 0; i < run * 2; ++i)
                target[i] += int32_t(source[i]) * volume / 100;
        }
        c.position += run;
        out += run;
    }
    // A non-looping sample that runs out exactly at the block's end reports the end now instead of
    // one block later.
    return c.position < length || c.loop;
}

bool cSoundMixer::mixStream(sChannel& c, int frameCount) {
    const int32_t volume = c.volume;
    size_t out = 0;
    bool restarted = false;
    while (out < size_t(frameCount)) {
        const int16_t* source = nullptr;
        // next hands back up to the requested frames through source, interleaved two samples per
        // frame as the loop below reads them.
        const size_t run = c.stream->next(size_t(frameCount) - out, source);
        if (run == 0) {
            // A loop starts over within the same block; a sound with nothing after its start has ended.
            if (c.loop && !restarted && c.stream->rewind()) {
                restarted = true;
                continue;
            }
            return false;
        }
        restarted = false;
        int32_t* target = &m_mix[out * 2];
        for (size_t i = 0; i < run * 2; ++i)
            target[i] += int32_t(source[i]) * volume / 100;
        out += run;
    }
    return c.loop || !c.stream->finished();
}

void cSoundMixer::fillAudio(int16_t* frames, int frameCount) noexcept {
    // The function must not throw, so no work is done for an empty request, and a failed
    // allocation below gives silence.
    if (frameCount <= 0)
        return;
    const size_t samples = size_t(frameCount) * 2;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Grown once to the device's block size, then reused.
    if (m_mix.size() < samples) {
        try {
            m_mix.resize(samples);
        } catch (...) {
            std::fill(frames, frames + samples, int16_t(0));
            return;
        }
    }
    // Only the samples this block uses are zeroed; m_mix may be longer from an earlier, larger
    // block.
    std::fill(m_mix.begin(), m_mix.begin() + samples, 0);

    for (auto it = m_channels.begin(); it != m_channels.end();) {
        sChannel& c = it->second;
        // While paused, a channel takes no frames and keeps its position.
        if (c.state == PLAYING && !c.paused && !m_paused) {
            const bool playing = c.stream ? mixStream(c, frameCount) : mixBuffer(c, frameCount);
            if (!playing)
                c.state = ENDED;
        }
        // Kept channels stay after ending so that startChannel can replay them; READY channels are
        // never dropped here.
        if (c.state == ENDED && !c.keep)
            it = m_channels.erase(it);
        else
            ++it;
    }

    // Runs even with no channels, so the output always gets a full block.
    limit(frames, frameCount);
}

void cSoundMixer::limit(int16_t* frames, int frameCount) {
    for (size_t i = 0; i < size_t(frameCount) * 2; i += 2) {
        const int32_t left = m_mix[i];
        const int32_t right = m_mix[i + 1];
        // While the hold lasts the gain stays down; after it ends the gain rises each frame by
        // kLimitRelease of its gap to 1.
        if (m_limitHold > 0) {
            --m_limitHold;
        } else if (m_limitGain < 1.0) {
            m_limitGain += (1.0 - m_limitGain) * kLimitRelease;
            // Snapping to exactly 1 sends frames down the unscaled path again.
            if (m_limitGain > kLimitFull)
                m_limitGain = 1.0;
        }
        // Both sides take the same gain, so a sound keeps its place between them.
        const int32_t peak = std::max(std::abs(left), std::abs(right));
        // The gain drops just enough for this peak to land on the ceiling: a peak of 40000 gives
        // 30900 / 40000 = 0.7725, and the hold starts over.
        if (peak * m_limitGain > LIMIT_CEILING) {
            m_limitGain = double(LIMIT_CEILING) / peak;
            m_limitHold = kLimitHoldFrames;
        }
        if (m_limitGain == 1.0) {
            // At gain 1 no peak passed the ceiling, so both values fit in 16 bits.
            frames[i] = int16_t(left);
            frames[i + 1] = int16_t(right);
        } else {
            // The clamp keeps rounding from carrying a scaled value past the ceiling.
            frames[i] = int16_t(std::clamp(int32_t(std::lround(left * m_limitGain)), -LIMIT_CEILING, LIMIT_CEILING));
            frames[i + 1] =
                int16_t(std::clamp(int32_t(std::lround(right * m_limitGain)), -LIMIT_CEILING, LIMIT_CEILING));
        }
    }
}

} // namespace Engine
