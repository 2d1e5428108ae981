// PMessage: a four-character `what` code with typed, named fields; the system's message
// between loopers and its property bag (settings sections, control reports, drag data).
// Not locked: one thread uses a message at a time (the sender until it posts it).
#pragma once

#include <functional>

#include "core/TArray.h"
#include "core/Types.h"
// Only the inline value parts of the geometry types are used here, so the core library
// does not link the drawing library.
#include "core/PRect.h"

class Context;
class PBuffer;
class PString;

// Field type codes. Any other code is kept as raw bytes.
enum : uint32 {
    P_INT8_TYPE = 'BYTE',
    P_UINT8_TYPE = 'UBYT',
    P_BOOL_TYPE = 'BOOL',
    P_INT16_TYPE = 'SHRT',
    P_UINT16_TYPE = 'USHT',
    P_INT32_TYPE = 'LONG',
    P_UINT32_TYPE = 'ULNG',
    P_INT64_TYPE = 'LLNG',
    P_UINT64_TYPE = 'ULLG',
    P_OFF_T_TYPE = 'OFFT',
    P_FLOAT_TYPE = 'FLOT',
    P_DOUBLE_TYPE = 'DBLE',
    P_POINTER_TYPE = 'PNTR',
    P_STRING_TYPE = 'CSTR',
    P_RECT_TYPE = 'RECT',
    P_POINT_TYPE = 'BPNT',
    P_RGB_COLOR_TYPE = 'RGB8',
    P_MESSAGE_TYPE = 'MSGG',
    P_BUFFER_TYPE = 'PBUF',
    P_RAW_TYPE = 'RAWT',
    // Never stored: the finders' wildcard that matches any type.
    P_ANY_TYPE = 'ANYT',
};

class PMessage {
public:
    static constexpr int32 kMaxNameLength = 31;
    static constexpr int32 kInlineDataSize = 16;
    // Deepest nesting of messages read from a flattened form.
    static constexpr int32 kMaxNestingDepth = 64;

    // One field. Data of up to 16 bytes lives inline; longer data is an owned heap copy;
    // for 'MSGG' `data` is the owned nested message.
    struct Field {
        uint32 type;
        uint32 size;
        void* data;
        uint8 inlineData[kInlineDataSize];
        char name[kMaxNameLength + 1];

        const void* Data() const { return data != nullptr ? data : inlineData; }
        void* Data() { return data != nullptr ? data : inlineData; }
    };

    using ReplyFunction = std::function<bool(PMessage* message, void* userData)>;
    using Callback = bool (*)(void* userData, PMessage* message);

    PMessage();
    explicit PMessage(uint32 what);
    PMessage(const PMessage& other);
    PMessage(PMessage&& other) noexcept;
    ~PMessage();
    PMessage& operator=(const PMessage& other) { return Assign(other); }
    PMessage& operator=(PMessage&& other) noexcept;
    // Copies `what`, the handlers, the user data, the context and every field deeply.
    PMessage& Assign(const PMessage& other);

    // Handlers a looper offers the message to before its target (reply function first).
    void SetFunction(ReplyFunction function, void* userData);
    const ReplyFunction& Function() const { return fFunction; }
    void SetCallback(Callback callback) { fCallback = callback; }
    Callback GetCallback() const { return fCallback; }
    void SetUserData(void* userData) { fUserData = userData; }
    void* UserData() const { return fUserData; }
    // Not owned.
    void SetContext(Context* context) { fContext = context; }
    Context* GetContext() const { return fContext; }

    // Adding. Index -1 appends; index n inserts before the n-th field of the same name
    // and type (or appends when there are fewer). Typed adders return the message.
    // AddData copies the bytes; for 'MSGG' `data` is a PMessage* the message takes over.
    status_t AddData(const char* name, uint32 type, int32 index, int32 size, const void* data);
    // Any type; for 'MSGG' `data` is a PMessage that is copied.
    PMessage& AddField(const char* name, uint32 type, const void* data, int32 size, int32 index = -1);
    PMessage& AddInt8(const char* name, int8 value, int32 index = -1);
    PMessage& AddUInt8(const char* name, uint8 value, int32 index = -1);
    PMessage& AddBool(const char* name, bool value, int32 index = -1);
    PMessage& AddInt16(const char* name, int16 value, int32 index = -1);
    PMessage& AddInt32(const char* name, int32 value, int32 index = -1);
    PMessage& AddColor(const char* name, uint32 value, int32 index = -1);
    PMessage& AddFloat(const char* name, float value, int32 index = -1);
    PMessage& AddInt64(const char* name, int64 value, int32 index = -1);
    PMessage& AddDouble(const char* name, double value, int32 index = -1);
    PMessage& AddPointer(const char* name, const void* value, int32 index = -1);
    PMessage& AddPoint(const char* name, const PPoint& point, int32 index = -1);
    PMessage& AddRect(const char* name, const PRect& rect, int32 index = -1);
    PMessage& AddString(const char* name, const char* text, int32 index = -1);
    PMessage& AddString(const char* name, const PString& text, int32 index = -1);
    // The buffer's bytes up to its position.
    PMessage& AddBuffer(const char* name, const PBuffer& buffer, int32 index = -1);
    // Adds a deep copy; the caller keeps its own message.
    PMessage& AddMessage(const char* name, const PMessage& message, int32 index = -1);

    // Replacing the index-th field of the name and type; appends when there is none.
    status_t ReplaceData(const char* name, uint32 type, int32 index, int32 size, const void* data);
    status_t ReplaceField(const char* name, uint32 type, const void* data, int32 size, int32 index = 0);
    status_t ReplaceInt8(const char* name, int8 value, int32 index = 0);
    status_t ReplaceUInt8(const char* name, uint8 value, int32 index = 0);
    status_t ReplaceBool(const char* name, bool value, int32 index = 0);
    status_t ReplaceInt16(const char* name, int16 value, int32 index = 0);
    status_t ReplaceInt32(const char* name, int32 value, int32 index = 0);
    status_t ReplaceColor(const char* name, uint32 value, int32 index = 0);
    status_t ReplaceFloat(const char* name, float value, int32 index = 0);
    status_t ReplaceInt64(const char* name, int64 value, int32 index = 0);
    status_t ReplaceDouble(const char* name, double value, int32 index = 0);
    status_t ReplacePointer(const char* name, const void* value, int32 index = 0);
    status_t ReplacePoint(const char* name, const PPoint& point, int32 index = 0);
    status_t ReplaceRect(const char* name, const PRect& rect, int32 index = 0);
    status_t ReplaceString(const char* name, const char* text, int32 index = 0);
    status_t ReplaceMessage(const char* name, const PMessage& message, int32 index = 0);

    // Setting: every field of the name (any type) is removed, then one field appended.
    PMessage& SetString(const char* name, const char* text);
    PMessage& SetInt32(const char* name, int32 value);
    PMessage& SetInt64(const char* name, int64 value);
    PMessage& SetFloat(const char* name, float value);
    PMessage& SetMessage(const char* name, const PMessage& message);
    PMessage& SetBuffer(const char* name, const PBuffer& buffer);
    PMessage& SetRaw(const char* name, const void* bytes, int32 size);

    // Finding: 0 when found, -1 otherwise (the out value is then untouched).
    status_t FindData(const char* name, uint32 type, const void** data, int32* size, int32 index = 0) const;
    status_t FindRaw(const char* name, const void** data, int32* size) const;
    status_t FindInt8(const char* name, int8* value, int32 index = 0) const;
    status_t FindUInt8(const char* name, uint8* value, int32 index = 0) const;
    status_t FindBool(const char* name, bool* value, int32 index = 0) const;
    status_t FindInt16(const char* name, int16* value, int32 index = 0) const;
    status_t FindInt32(const char* name, int32* value, int32 index = 0) const;
    status_t FindColor(const char* name, uint32* value, int32 index = 0) const;
    status_t FindFloat(const char* name, float* value, int32 index = 0) const;
    status_t FindInt64(const char* name, int64* value, int32 index = 0) const;
    status_t FindDouble(const char* name, double* value, int32 index = 0) const;
    status_t FindPointer(const char* name, void** value, int32 index = 0) const;
    status_t FindPoint(const char* name, PPoint* point, int32 index = 0) const;
    status_t FindRect(const char* name, PRect* rect, int32 index = 0) const;
    // The stored text, valid while the field lives.
    status_t FindString(const char* name, const char** text, int32 index = 0) const;
    status_t FindString(const char* name, PString* text, int32 index = 0) const;
    // Assigns a copy of the nested message.
    status_t FindMessage(const char* name, PMessage* message, int32 index = 0) const;
    // Copies the bytes into the buffer and sets its position to their count.
    status_t FindBuffer(const char* name, PBuffer* buffer, int32 index = 0) const;

    // Getting: the value, or 0 / false / null when absent; (0, 0) and (0, 0, 0, 0) for
    // a missing point or rectangle.
    int8 GetInt8(const char* name, int32 index = 0) const;
    int16 GetInt16(const char* name, int32 index = 0) const;
    int32 GetInt32(const char* name, int32 index = 0) const;
    int64 GetInt64(const char* name, int32 index = 0) const;
    bool GetBool(const char* name, int32 index = 0) const;
    float GetFloat(const char* name, int32 index = 0) const;
    double GetDouble(const char* name, int32 index = 0) const;
    void* GetPointer(const char* name, int32 index = 0) const;
    const char* GetString(const char* name, int32 index = 0) const;
    PPoint GetPoint(const char* name, int32 index = 0) const;
    PRect GetRect(const char* name, int32 index = 0) const;
    // The nested message owned by the field (not a copy), or null.
    PMessage* GetMessage(const char* name, int32 index = 0) const;

    // The first value of the name and type; when there is none the default is stored as
    // the Set operations do and returned. A null default text adds nothing.
    const char* GetStringOrAdd(const char* name, const char* defaultText);
    int32 GetInt32OrAdd(const char* name, int32 defaultValue);
    int64 GetInt64OrAdd(const char* name, int64 defaultValue);
    float GetFloatOrAdd(const char* name, float defaultValue);

    // Removing and inspecting. The removers answer 0 when a field went, -1 when none matched.
    status_t RemoveName(const char* name);
    status_t RemoveData(const char* name, uint32 type, int32 index = 0);
    // Removes every field; `what`, the handlers and the context stay.
    void MakeEmpty();
    int32 CountName(const char* name) const;
    int32 CountFields() const { return fFields.Count(); }
    bool IsEmpty() const { return fFields.Count() == 0; }
    const Field* FindField(const char* name, uint32 type, int32 index = 0) const;
    int32 FindFieldIndex(const char* name, uint32 type, int32 index = 0) const;
    const Field& FieldAt(int32 index) const { return fFields[index]; }

    // The flattened form. Flatten writes it at the start of the block and answers -1,
    // never passing the block, when the block is too small; the header records the block
    // size as given. Unflatten reads a form of either byte order from `size` bytes and
    // answers -1 for a wrong magic or a form that runs past them (the fields are then
    // empty). 'PNTR' fields are kept only from a trusted source (this process); nested
    // forms that fail are dropped.
    int32 FlattenedSize() const;
    status_t Flatten(void* block, int32 blockSize) const;
    status_t Unflatten(const void* form, int32 size, bool trusted);
    // For a form that is cut or damaged: the fields up to the first one that does not read
    // (of nested messages too, each keeping the fields it read). -1 only for a wrong magic
    // or a form shorter than its header (the fields are then empty).
    status_t UnflattenReadable(const void* form, int32 size, bool trusted);

    // The debugging text: a header line, then one line per field, nested messages indented.
    PString& Dump(PString& text, int32 depth = 0) const;
    void PrintToDebugger(int32 depth = 0) const;

    uint32 what = 0;

private:
    bool flattenInto(uint8*& cursor, uint8* end, uint32 blockSizeWord) const;
    bool unflattenFrom(const uint8* form, uint32 size, bool trusted, bool keepPartial, int32 depth);
    void addNested(const char* name, const uint8* form, uint32 size, bool trusted, bool keepPartial, int32 depth);
    Field* findField(const char* name, uint32 type, int32 index);
    void insertField(Field& field, const char* name, int32 index);
    void keepOnlyLastOfName(const char* name, int32 countBefore);
    static void freeFieldData(Field& field);
    static bool setFieldData(Field& field, uint32 type, int32 size, const void* data);
    static void copyFieldFrom(Field& field, const Field& source);
    template <typename T>
    status_t findValue(const char* name, uint32 type, T* value, int32 index) const;
    template <typename T>
    T getValue(const char* name, uint32 type, int32 index) const;

    ReplyFunction fFunction;
    Callback fCallback = nullptr;
    void* fUserData = nullptr;
    Context* fContext = nullptr;
    TArray<Field> fFields;
};
