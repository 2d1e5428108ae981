// Fuzzes the record-line reader over any bytes, also packed into a "TFCD" block or
// scrambled first: every line is walked with every getter (into exact-size heap buffers),
// line readers and nested records included, and strings read are written back and must
// read back as the writer promises.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzFile.h"
#include "core/PBuffer.h"
#include "music/databases/RecordFile.h"
#include "music/databases/RecordText.h"

namespace {

constexpr int kMaxDepth = 3;
constexpr int kMaxLines = 64;

// The first key-like run of the line, so that the fuzzer reaches keys it invents.
std::string firstKey(const RecordFile& reader)
{
    std::string key;
    for (const char* p = reader.GetCurrentLine(); p < reader.GetLineEnd() && key.size() < 16; ++p) {
        const char byte = *p;
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '_')
            key.push_back(byte);
        else if (!key.empty())
            break;
    }
    return key;
}

// A string read must come back from the writer: plain with quotes as "'", line breaks as
// spaces and without the backslashes it ends with, escaped exactly (when it holds no
// backslash of its own).
void writeBack(const std::string& value)
{
    RecordFile writer(nullptr, true);
    writer.SetString("s", value.c_str());
    writer.SetStringEscaped("e", value.c_str());
    writer.EndRecord();
    const RecordFile reader(writer.Text(), writer.Text() + writer.TextLength());
    std::string plain = value;
    for (char& byte : plain)
        byte = byte == '"' ? '\'' : (byte == '\r' || byte == '\n') ? ' ' : byte;
    plain.resize(size_t(QuotableLength(plain.data(), int32(plain.size()))));
    PString readPlain;
    FuzzCheck(reader.GetPString("s", &readPlain) == P_OK && plain == readPlain.String());
    if (value.find('\\') == std::string::npos) {
        std::vector<char> escaped(value.size() + 1);
        FuzzCheck(reader.GetStringListItem("e", escaped.data(), int32(escaped.size())) == P_OK);
        FuzzCheck(value == escaped.data());
    }
}

void readLine(const RecordFile& line, int depth, uint8 size)
{
    const std::string invented = firstKey(line);
    const char* keys[] = {"a", "name", "notes", "file", "sub", invented.c_str()};
    const int32 bufferSize = int32(size % 24) + 1;
    for (const char* key : keys) {
        for (int32 index = -1; index < 4; ++index) {
            const auto buffer = std::make_unique<char[]>(size_t(bufferSize));
            if (line.GetString(key, buffer.get(), bufferSize, index) == P_OK)
                FuzzCheck(std::strlen(buffer.get()) < size_t(bufferSize));
            if (line.GetStringListItem(key, buffer.get(), bufferSize, index) == P_OK)
                FuzzCheck(std::strlen(buffer.get()) < size_t(bufferSize));
            PString text;
            if (line.GetPString(key, &text, index) == P_OK && index == 0 && depth == 0)
                writeBack(text.String());
            int32 number = 0;
            line.GetIntList(key, &number, index);
            float real = 0;
            line.GetFloat(key, &real, index);
            const char* data = nullptr;
            int32 count = 0;
            if (line.GetBinary(key, &data, &count, index) == P_OK)
                FuzzCheck(count >= 0 && (count == 0 || data != nullptr));
            RecordFile sub;
            if (depth < kMaxDepth && line.GetSubRecord(key, &sub, index) == P_OK)
                readLine(sub, depth + 1, uint8(size + 7));
        }
        if (const char* field = line.FindField(key)) {
            FuzzCheck(field >= line.GetCurrentLine() && field < line.GetLineEnd());
            line.SkipField(field);
            line.FindValueEnd(field);
        }
    }
}

void walk(RecordFile& reader, uint8 size)
{
    for (int lines = 0; lines < kMaxLines; ++lines) {
        readLine(reader, 0, size);
        const RecordFile shared(reader, false);
        const RecordFile copied(reader, true);
        FuzzCheck(std::string(shared.GetCurrentLine(), shared.GetLineEnd())
            == std::string(copied.GetCurrentLine(), copied.GetLineEnd()));
        readLine(copied, 1, size);
        if (reader.NextLine() != 0)
            break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8 mode = data[0];
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (mode & 1)
        UnscrambleLegacyBody(bytes.data(), int32(bytes.size()));
    if (mode & 2) {
        PBuffer raw;
        raw.AddData(bytes.data(), int32(bytes.size()));
        raw.AddUInt8(0);
        PBuffer block;
        raw.Compress(block, RecordFile::kPackedTag);
        bytes.assign(reinterpret_cast<const char*>(block.Data()), size_t(block.Position()));
    }

    const std::string& path = FuzzInputFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), ".tfX");
    RecordFile fromFile(path.c_str(), false);
    if (fromFile.GetStatus() == P_OK)
        walk(fromFile, mode);

    RecordFile fromMemory(bytes.data(), bytes.data() + bytes.size());
    walk(fromMemory, uint8(mode >> 2));
    return 0;
}
