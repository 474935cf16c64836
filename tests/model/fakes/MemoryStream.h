/*
 * An in-memory IDataStream for writing level-save records, rewinding and reading them back. One
 * string holds the bytes and one position serves both reading and writing, so rewind() is needed
 * between the two.
 */
#pragma once

// A data stream over bytes in memory, for writing and reading level-save records.

#include "engine/core/DataStream.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace TestFakes {

class MemoryStream : public Engine::IDataStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::string bytes) : m_bytes(std::move(bytes)) {}

    int64_t getSize() override { return int64_t(m_bytes.size()); }
    int32_t seek(int32_t offset, int origin) override {
        // Any origin other than start or current counts from the end. The result is clamped to
        // 0..size, so seeking past either end stops at that edge and never grows the buffer.
        int32_t base = origin == SEEK_FROM_START ? 0 : origin == SEEK_FROM_CURRENT ? m_position : size();
        m_position = std::clamp(base + offset, 0, size());
        return m_position;
    }
    int32_t read(void* buffer, int32_t count) override {
        // A read is cut short at the end and returns the number of bytes actually copied, which is
        // 0 at the end.
        int32_t n = std::min(count, size() - m_position);
        std::memcpy(buffer, m_bytes.data() + m_position, size_t(n));
        m_position += n;
        return n;
    }
    int32_t write(const void* buffer, int32_t count) override {
        // Writing past the end grows the string first, while writing inside it overwrites the
        // bytes already there.
        if (size_t(m_position + count) > m_bytes.size())
            m_bytes.resize(size_t(m_position + count));
        std::memcpy(&m_bytes[size_t(m_position)], buffer, size_t(count));
        m_position += count;
        return count;
    }
    void close() override {}

    const std::string& bytes() const { return m_bytes; }
    void rewind() { m_position = 0; }

private:
    int32_t size() const { return int32_t(m_bytes.size()); }

    std::string m_bytes;
    int32_t m_position = 0;
};

} // namespace TestFakes
