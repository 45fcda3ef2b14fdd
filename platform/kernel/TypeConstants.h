/*
 * Gives each kind of typed data a 32-bit code built from four letters. The letters make the value,
 * not the constant's name: B_INT32_TYPE is spelled "LONG", and "BOOL" becomes 0x424F4F4C. Changing
 * a letter makes data stored under the old code unrecognisable.
 */
#pragma once

#include "platform/kernel/Types.h"

// Type codes of typed data: resources, attributes and message fields.
enum : type_code {
    B_ANY_TYPE = FourCC("ANYT"),
    B_BOOL_TYPE = FourCC("BOOL"),
    B_DOUBLE_TYPE = FourCC("DBLE"),
    B_FLOAT_TYPE = FourCC("FLOT"),
    B_INT8_TYPE = FourCC("BYTE"),
    B_INT16_TYPE = FourCC("SHRT"),
    B_INT32_TYPE = FourCC("LONG"),
    B_INT64_TYPE = FourCC("LLNG"),
    B_MESSAGE_TYPE = FourCC("MSGG"),
    B_MIME_STRING_TYPE = FourCC("MIMS"),
    B_POINTER_TYPE = FourCC("PNTR"),
    B_RAW_TYPE = FourCC("RAWT"),
    B_REF_TYPE = FourCC("RREF"),
    B_RGB_COLOR_TYPE = FourCC("RGBC"),
    B_POINT_TYPE = FourCC("BPNT"),
    B_RECT_TYPE = FourCC("RECT"),
    B_STRING_TYPE = FourCC("CSTR"),
    B_ASCII_TYPE = FourCC("TEXT"),
};
