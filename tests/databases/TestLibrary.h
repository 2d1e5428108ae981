// A small library for tests and the loader fuzz target: each record's object is an int
// ("value"), its name comes from "name" when the line has one, and its binary form is the
// name, the value and the other properties' text. "double" is a computed column.
#pragma once

#include <memory>

#include "core/PBuffer.h"
#include "music/databases/Database2.h"
#include "music/databases/RecordFile.h"

class TestLibrary : public Database2 {
public:
    explicit TestLibrary(int32 options = 0) : Database2(options) {}
    ~TestLibrary() override { Clear(); }

    static int32 ValueOf(const Record2* record)
    {
        return record != nullptr && record->object != nullptr ? *static_cast<int32*>(record->object) : -1;
    }

    // Makes a record as a caller of StoreRecord does.
    static Record2* MakeRecord(const char* name, int32 value, const char* properties = nullptr)
    {
        auto* record = new Record2();
        record->name.SetTo(name);
        record->object = new int32(value);
        if (properties != nullptr)
            record->properties = std::make_unique<TagList>(properties);
        return record;
    }

    int8 ParseRecord(Record2* record, RecordFile* line) override
    {
        record->properties.reset();
        const int8 result = Database2::ParseRecord(record, line);
        if (result != kRecordTaken)
            return result;
        // "stop" ends the file; "skip" passes over the line.
        if (line->FindField("stop") != nullptr)
            return kStopFile;
        if (line->FindField("skip") != nullptr)
            return kRecordSkipped;
        PString name;
        if (line->GetPString("name", &name) == P_OK)
            record->name = name;
        int32 value = 0;
        line->GetIntList("value", &value);
        record->properties->Remove("name");
        record->properties->Remove("value");
        FreeRecordObject(record);
        record->object = new int32(value);
        return kRecordTaken;
    }

    int8 WriteRecord(Record2* record, RecordFile* writer) override
    {
        if (record->object == nullptr)
            return kAbandonFile;
        writer->SetString("name", record->name.String());
        writer->SetInt("value", ValueOf(record));
        Database2::WriteRecord(record, writer);
        return 0;
    }

    int32 ReadRecordBinary(Record2* record, PBuffer* buffer) override
    {
        if (buffer->Remaining() < 6)
            return kStopFile;
        PString name;
        buffer->ReadString(name);
        int32 value = 0;
        buffer->ReadInt32(value);
        PString properties;
        buffer->ReadString(properties);
        if (value < 0)
            return kRecordSkipped;
        record->name = name;
        record->properties = std::make_unique<TagList>(properties.String());
        FreeRecordObject(record);
        record->object = new int32(value);
        return kRecordTaken;
    }

    void WriteRecordBinary(Record2* record, PBuffer* buffer) override
    {
        buffer->AddString(record->name);
        buffer->AddInt32(ValueOf(record));
        buffer->AddString(record->properties != nullptr ? record->properties->ToText() : PString());
        record->dirty = false;
    }

    void FreeRecordObject(Record2* record) override
    {
        delete static_cast<int32*>(record->object);
        record->object = nullptr;
    }

    bool GetColumnText(Record2* record, const char* key, PString* out) override
    {
        if (PString(key).Equals("double") && record->object != nullptr) {
            // Twice a value read from a file may pass the 32-bit range.
            *out = PString::Format("%lld", 2 * static_cast<long long>(ValueOf(record)));
            return true;
        }
        return false;
    }
};
