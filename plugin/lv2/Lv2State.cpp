/*
 * Moves the client's state into and out of the host's store of properties. save writes a version
 * and then the chunk; restore checks the version, takes the chunk or, without one, JUCE's text
 * form, and hands the bytes to the client. Both need the host's urid:map, since properties and
 * types are named by id.
 */
#include "Lv2Instance.h"
#include "Lv2StateKeys.h"

#include <lv2/atom/atom.h>

#include <cstring>

// The LV2 state: the chunk the VST3 writes, byte for byte, and the version of this layout.
LV2_State_Status Lv2Instance::save (LV2_State_Store_Function store, LV2_State_Handle handle)
{
    if (uridMap == nullptr)
        return LV2_STATE_ERR_NO_FEATURE;

    const auto chunk = client.getState();
    if (chunk.isEmpty())
        return LV2_STATE_ERR_UNKNOWN;

    // A variable of exactly this type, because store takes an address and restore accepts only an
    // int32_t's size.
    const int32_t version = Lv2StateKeys::currentVersion;
    const uint32_t flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    // If the host refuses the version, its status is returned and no chunk is stored.
    const auto stored = store (handle, map (Lv2StateKeys::version), &version, sizeof (version), atomInt, flags);
    if (stored != LV2_STATE_SUCCESS)
        return stored;
    return store (handle, map (Lv2StateKeys::chunk), chunk.getData(), chunk.getSize(), atomChunk, flags);
}

LV2_State_Status Lv2Instance::restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
    if (uridMap == nullptr)
        return LV2_STATE_ERR_NO_FEATURE;

    // A missing version is no error: restore goes on to look for the data.
    size_t size = 0;
    uint32_t type = 0, flags = 0;

    // A layout of a later release is not this one's to read.
    if (const auto* version = retrieve (handle, map (Lv2StateKeys::version), &size, &type, &flags))
        if (type != atomInt || size != sizeof (int32_t) || *static_cast<const int32_t*> (version) != Lv2StateKeys::currentVersion)
            return LV2_STATE_ERR_UNKNOWN;

    bool restored = false;
    if (const auto* chunk = retrieve (handle, map (Lv2StateKeys::chunk), &size, &type, &flags))
    {
        if (type != atomChunk)
            return LV2_STATE_ERR_BAD_TYPE;
        restored = client.setState (chunk, size);
    }
    else if (const auto* text = retrieve (handle, map (Lv2StateKeys::juceChunkText), &size, &type, &flags))
    {
        if (type != atomString)
            return LV2_STATE_ERR_BAD_TYPE;
        // size bounds the search for a terminator, so the text may be stored with or without one.
        // Text that does not decode never reaches setState.
        juce::MemoryBlock decoded;
        restored = decoded.fromBase64Encoding (juce::String::fromUTF8 (static_cast<const char*> (text), (int) strnlen (static_cast<const char*> (text), size)))
                && client.setState (decoded.getData(), decoded.getSize());
    }
    else
    {
        return LV2_STATE_ERR_NO_PROPERTY;
    }

    return restored ? LV2_STATE_SUCCESS : LV2_STATE_ERR_UNKNOWN;
}
