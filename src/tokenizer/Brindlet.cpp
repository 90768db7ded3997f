// Brindlet: the plug-in that adds the text splitter class StringTokenizerList.
// It links against nothing of the program; every host function comes through the resolver.
#include "framework/PluginABI.h"

namespace {

// Instance data of one StringTokenizerList object; the host hands it out zeroed.
struct StringTokenizerListData {
    KPString* str;    // the text being split, retained
    KPString* delim;  // the delimiter, retained
    int32_t pos;      // 1-based start of the next token; -1 once exhausted
    int32_t delimLen; // length of delim, measured at construction
};
static_assert(sizeof(StringTokenizerListData) == 2 * sizeof(void*) + 2 * sizeof(int32_t));

constexpr int32_t kPluginVersion = 9;

// Written only while the host loads the plug-in, before any object exists.
KPResolver gResolver = nullptr;
KPStringRefFunction ELockString = nullptr;
KPStringRefFunction EUnlockString = nullptr;
KPLoadGlobalMethodFunction ELoadGlobalMethod = nullptr;
KPLenFunction ELen = nullptr;
KPInStrFunction EInStr = nullptr;
KPMid3Function EMid = nullptr;
KPMid2Function EMid2 = nullptr;

template <typename F> F resolveAs(const char* name) {
    return reinterpret_cast<F>(gResolver(name));
}

template <typename F> F loadGlobalAs(KPLoadGlobalMethodFunction loader, const char* declaration) {
    return reinterpret_cast<F>(loader(nullptr, declaration));
}

template <typename F> KPFunction erased(F f) {
    return reinterpret_cast<KPFunction>(f);
}

StringTokenizerListData& dataOf(KPObject* self) {
    return *static_cast<StringTokenizerListData*>(self->instanceData);
}

int32_t firstPosition(const StringTokenizerListData& d) {
    return d.delimLen != 0 ? 1 : -1;
}

void StringTokenizerListConstructor(KPObject* self, KPString* str, KPString* delim) {
    StringTokenizerListData& d = dataOf(self);
    ELockString(str);
    ELockString(delim);
    // A second construction must not leak the first pair.
    EUnlockString(d.str);
    EUnlockString(d.delim);
    d.str = str;
    d.delim = delim;
    d.delimLen = ELen(delim);
    d.pos = firstPosition(d);
}

void StringTokenizerListDestructor(KPObject* self) {
    StringTokenizerListData& d = dataOf(self);
    EUnlockString(d.str);
    EUnlockString(d.delim);
    d.str = nullptr;
    d.delim = nullptr;
}

// The token that starts at pos, and where the one after it starts.
KPString* tokenAt(const StringTokenizerListData& d, int32_t& next) {
    if (d.pos <= 0) {
        next = d.pos;
        return nullptr;
    }
    const int32_t i = EInStr(d.pos, d.str, d.delim);
    if (i > 0) {
        next = i + d.delimLen;
        return EMid(d.str, d.pos, i - d.pos);
    }
    next = -1;
    return EMid2(d.str, d.pos);
}

KPString* NextToken(KPObject* self) {
    StringTokenizerListData& d = dataOf(self);
    int32_t next = 0;
    KPString* token = tokenAt(d, next);
    d.pos = next;
    return token;
}

KPString* IteratorPeekNext(KPObject* self) {
    int32_t unused = 0;
    return tokenAt(dataOf(self), unused);
}

void SkipTokens(KPObject* self, int32_t count) {
    for (int32_t n = 0; n < count && dataOf(self).pos != -1; ++n) {
        EUnlockString(NextToken(self));
    }
}

bool IteratorHasNext(KPObject* self) {
    return dataOf(self).pos != -1;
}

bool HasMoreTokens(KPObject* self, intptr_t /*parameter*/) {
    return dataOf(self).pos != -1;
}

void IteratorMoveFirst(KPObject* self) {
    StringTokenizerListData& d = dataOf(self);
    d.pos = firstPosition(d);
}

const KPMethodDefinition StringTokenizerListMethods[] = {
    {erased(&StringTokenizerListConstructor), nullptr, "Constructor(str as String,delim as String)",
     KP_FLAG_PUBLIC},
    {erased(&NextToken), nullptr, "NextToken() as String", KP_FLAG_PUBLIC},
    {erased(&SkipTokens), nullptr, "SkipTokens(count as Integer)", KP_FLAG_PUBLIC},
    {erased(&IteratorHasNext), nullptr, "HasNext() as Boolean", KP_FLAG_PUBLIC},
    {erased(&NextToken), nullptr, "GetNext() as String", KP_FLAG_PUBLIC},
    {erased(&IteratorMoveFirst), nullptr, "MoveFirst()", KP_FLAG_PUBLIC},
    {erased(&IteratorPeekNext), nullptr, "PeekNext() as String", KP_FLAG_PUBLIC},
};

const KPPropertyDefinition StringTokenizerListProperties[] = {
    {nullptr, "HasMoreTokens", "Boolean", KP_FLAG_PUBLIC, erased(&HasMoreTokens), nullptr, 0},
};

KPClassDefinition StringTokenizerListClass = {
    KP_CLASS_RECORD_VERSION,
    "StringTokenizerList",
    sizeof(StringTokenizerListData),
    &StringTokenizerListDestructor,
    StringTokenizerListProperties,
    sizeof(StringTokenizerListProperties) / sizeof(StringTokenizerListProperties[0]),
    StringTokenizerListMethods,
    sizeof(StringTokenizerListMethods) / sizeof(StringTokenizerListMethods[0]),
    "IStringIterator",
    0,
};

bool takesGlobalMethodPath(double hostVersion) {
    return hostVersion >= 2010.04 || hostVersion == 100.0;
}

// Binds the host functions and registers the class. The methods call the host functions
// without checks, so the class is registered only when every one of them was found, and
// the globals are replaced only then.
void PluginEntry() {
    const auto lockString = resolveAs<KPStringRefFunction>(KP_STRING_RETAIN);
    const auto unlockString = resolveAs<KPStringRefFunction>(KP_STRING_RELEASE);
    const auto versionQuery = resolveAs<KPHostVersionFunction>(KP_HOST_VERSION);
    const double hostVersion = versionQuery != nullptr ? versionQuery() : 0.0;

    KPLoadGlobalMethodFunction loader = nullptr;
    KPLenFunction len = nullptr;
    KPInStrFunction inStr = nullptr;
    KPMid3Function mid = nullptr;
    KPMid2Function mid2 = nullptr;
    if (takesGlobalMethodPath(hostVersion)) {
        loader = resolveAs<KPLoadGlobalMethodFunction>(KP_LOAD_GLOBAL_METHOD);
        if (loader == nullptr) {
            return;
        }
        len = loadGlobalAs<KPLenFunction>(loader, KP_DECL_LEN);
        inStr = loadGlobalAs<KPInStrFunction>(loader, KP_DECL_INSTR);
        mid = loadGlobalAs<KPMid3Function>(loader, KP_DECL_MID3);
        mid2 = loadGlobalAs<KPMid2Function>(loader, KP_DECL_MID2);
    } else {
        len = resolveAs<KPLenFunction>(KP_OLD_LEN);
        inStr = resolveAs<KPInStrFunction>(KP_OLD_INSTR);
        mid = resolveAs<KPMid3Function>(KP_OLD_MID3);
        mid2 = resolveAs<KPMid2Function>(KP_OLD_MID2);
    }
    const auto registerClass = resolveAs<KPRegisterClassFunction>(KP_REGISTER_CLASS);
    if (lockString == nullptr || unlockString == nullptr || len == nullptr || inStr == nullptr ||
        mid == nullptr || mid2 == nullptr || registerClass == nullptr) {
        return;
    }
    ELockString = lockString;
    EUnlockString = unlockString;
    ELoadGlobalMethod = loader;
    ELen = len;
    EInStr = inStr;
    EMid = mid;
    EMid2 = mid2;

    StringTokenizerListClass.flags |= KP_FLAG_PUBLIC;
    registerClass(&StringTokenizerListClass);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void KestranePluginMain(KPResolver resolver) {
    if (resolver == nullptr) {
        return;
    }
    gResolver = resolver;
    const auto registerVersion =
        resolveAs<KPRegisterPluginVersionFunction>(KP_REGISTER_PLUGIN_VERSION);
    if (registerVersion == nullptr) {
        return;
    }
    registerVersion(kPluginVersion);
    PluginEntry();
}
