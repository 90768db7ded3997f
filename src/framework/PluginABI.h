/* The binary interface between Kestrane and its loadable plug-ins.
 *
 * Plain C, so a plug-in needs nothing but this header: it reaches every host function
 * through the resolver handed to its entry function and never links against the program.
 *
 * A plug-in exports one function, named KP_ENTRY_FUNCTION_NAME, of type KPEntryFunction.
 * The host calls it once after loading the file; the plug-in announces its version,
 * binds the host functions it needs and registers its classes. The host publishes each
 * class member to the program under "ClassName." followed by the member's declaration
 * text (properties as "ClassName.Property.Get" / ".Set", the destructor as
 * "ClassName.__exit"), and the program looks its entry points up by those texts.
 */
#ifndef KESTRANE_FRAMEWORK_PLUGINABI_H
#define KESTRANE_FRAMEWORK_PLUGINABI_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Basic types ------------------------------------------------------------------------ */

/* Immutable text owned by the host, counted in Unicode code points and shared by atomic
 * reference counting. A null pointer is the empty text; every host function accepts it.
 * A string returned by a host or plug-in function is a new reference owned by the caller. */
typedef struct KPString KPString;

/* An object of a plug-in class. The host allocates the class's instance data zeroed,
 * keeps the reference count and calls the class's destructor at the last release. */
typedef struct KPObject {
    void* instanceData; /* instanceDataSize bytes, aligned for any fundamental type */
} KPObject;

/* A function of any type: cast it to its real type before calling it. */
typedef void (*KPFunction)(void);

/* Maps a host function name to the function; null when the host has none by that name. */
typedef KPFunction (*KPResolver)(const char* name);

typedef void (*KPEntryFunction)(KPResolver resolver);
#define KP_ENTRY_FUNCTION_NAME "KestranePluginMain"

/* ---- Class definition record ------------------------------------------------------------ */

#define KP_CLASS_RECORD_VERSION 9u

/* Class flag: the program may create objects of the class.
 * Member flag: the member is published to the program. */
#define KP_FLAG_PUBLIC 4u

typedef void (*KPDestructorFunction)(KPObject* self);

/* A method; it receives the object first. The declaration text is the name the member is
 * published under, e.g. "NextToken() as String". */
typedef struct KPMethodDefinition {
    KPFunction function;
    KPFunction setter; /* unused by methods; null */
    const char* declaration;
    uint32_t flags;
} KPMethodDefinition;

/* A property; its getter receives (object, parameter), its setter (object, parameter, value). */
typedef struct KPPropertyDefinition {
    const char* group; /* null: none */
    const char* name;
    const char* type; /* the language type name, e.g. "Boolean" */
    uint32_t flags;
    KPFunction getter;
    KPFunction setter; /* null: read-only */
    intptr_t parameter;
} KPPropertyDefinition;

typedef struct KPClassDefinition {
    uint32_t version; /* KP_CLASS_RECORD_VERSION */
    const char* name;
    uint32_t instanceDataSize;
    KPDestructorFunction destructor; /* null: nothing to release */
    const KPPropertyDefinition* properties;
    uint32_t propertyCount;
    const KPMethodDefinition* methods;
    uint32_t methodCount;
    const char* interfaces; /* comma-separated interface names; null: none */
    uint32_t flags;
} KPClassDefinition;

/* ---- Host functions, by resolver name ------------------------------------------------- */

#define KP_REGISTER_PLUGIN_VERSION "RegisterPluginVersion"
typedef void (*KPRegisterPluginVersionFunction)(int32_t version);

/* True when the class was registered; the host copies what it needs from the record. */
#define KP_REGISTER_CLASS "PluginRegisterClass"
typedef bool (*KPRegisterClassFunction)(const KPClassDefinition* definition);

#define KP_STRING_RETAIN "HostStringRetain"
#define KP_STRING_RELEASE "HostStringRelease"
typedef void (*KPStringRefFunction)(KPString* s);

/* The host's version, a number such as 2024.0. */
#define KP_HOST_VERSION "HostVersion"
typedef double (*KPHostVersionFunction)(void);

/* Binds a global method of the language by its declaration text; module null for the
 * built-in ones. Null when there is no such method. */
#define KP_LOAD_GLOBAL_METHOD "LoadGlobalMethod"
typedef KPFunction (*KPLoadGlobalMethodFunction)(const char* module, const char* declaration);

/* ---- The host's text functions ---------------------------------------------------------
 * Positions count code points from 1. Reached through the global-method loader by the
 * declaration texts below, or on older hosts directly through the resolver. */

/* Length in code points. */
#define KP_DECL_LEN "Len(str as String) as Integer"
#define KP_OLD_LEN "StringDBCSLen"
typedef int32_t (*KPLenFunction)(KPString* str);

/* Position of the first occurrence of find in source at or after start (a start below 1
 * counts as 1); 0 when there is none or find is empty. Case-sensitive. */
#define KP_DECL_INSTR "InStr(start as Integer,source as String,find as String) as Integer"
#define KP_OLD_INSTR "StringDBCSInStr"
typedef int32_t (*KPInStrFunction)(int32_t start, KPString* source, KPString* find);

/* length code points of source from start (a start below 1 counts as 1, a negative length
 * means the rest); empty when start lies past the end. */
#define KP_DECL_MID3 "Mid(source as String,start as Integer,length as Integer) as String"
#define KP_OLD_MID3 "StringDBCSMid3"
typedef KPString* (*KPMid3Function)(KPString* source, int32_t start, int32_t length);

/* The code points of source from start to the end. */
#define KP_DECL_MID2 "Mid(source as String,start as Integer) as String"
#define KP_OLD_MID2 "StringDBCSMid2"
typedef KPString* (*KPMid2Function)(KPString* source, int32_t start);

#ifdef __cplusplus
}
#endif

#endif /* KESTRANE_FRAMEWORK_PLUGINABI_H */
