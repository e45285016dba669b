/*
 * Names the integer codes that the audio object layer passes around for errors, source states,
 * parameters, distance models and sample formats. They are plain ints, so the compiler does not
 * notice a code from one group used in another, and a value is unique only within its group.
 * Buffer code switches on the format codes to get channels and sample width, and reports failures
 * with the error codes through Audio_ALSetError, from which Audio_VxalGetError takes them.
 */
#pragma once
// Codes of the audio library's object layer: the OpenAL 1.1 values where OpenAL defines the
// parameter, state or format, and the library's own codes beside them.

constexpr int AL_NONE = 0;

// Errors.
constexpr int AL_NO_ERROR = 0;
constexpr int AL_INVALID_NAME = 0xA001;
constexpr int AL_INVALID_ENUM = 0xA002;
// VxAL_CheckError logs codes in decimal, so this one shows up as 40963.
constexpr int AL_INVALID_VALUE = 0xA003;
constexpr int AL_INVALID_OPERATION = 0xA004;
// A further error code also needs a case in Audio_VxalGetErrorName, or it is logged as "Unknown
// error".
constexpr int AL_OUT_OF_MEMORY = 0xA005;

// Source states.
constexpr int AL_INITIAL = 0x1011;
constexpr int AL_PLAYING = 0x1012;
constexpr int AL_PAUSED = 0x1013;
constexpr int AL_STOPPED = 0x1014;
// Pending and stopping are the library's own states; OpenAL 1.1 ends at AL_STOPPED, so code that
// tests only the standard four misses them.
constexpr int AL_PENDING = 0x101A;
constexpr int AL_STOPPING = 0x101B;

// Source and listener parameters.
constexpr int AL_SOURCE_RELATIVE = 0x202;
constexpr int AL_CONE_INNER_ANGLE = 0x1001;
constexpr int AL_CONE_OUTER_ANGLE = 0x1002;
constexpr int AL_PITCH = 0x1003;
constexpr int AL_POSITION = 0x1004;
// Has the same value as ALC_DEVICE_SPECIFIER, so the two can't share a switch.
constexpr int AL_DIRECTION = 0x1005;
constexpr int AL_VELOCITY = 0x1006;
constexpr int AL_LOOPING = 0x1007;
constexpr int AL_BUFFER = 0x1009;
constexpr int AL_GAIN = 0x100A;
constexpr int AL_MIN_GAIN = 0x100D;
constexpr int AL_MAX_GAIN = 0x100E;
constexpr int AL_ORIENTATION = 0x100F;
constexpr int AL_SOURCE_STATE = 0x1010;
constexpr int AL_BUFFERS_QUEUED = 0x1015;
constexpr int AL_BUFFERS_PROCESSED = 0x1016;
constexpr int AL_LOOP_START_SECONDS = 0x1018;
constexpr int AL_LOOP_END_SECONDS = 0x1019;
constexpr int AL_PENDING_STATE = 0x101C;
constexpr int AL_REFERENCE_DISTANCE = 0x1020;
constexpr int AL_ROLLOFF_FACTOR = 0x1021;
constexpr int AL_CONE_OUTER_GAIN = 0x1022;
constexpr int AL_MAX_DISTANCE = 0x1023;
constexpr int AL_SEC_OFFSET = 0x1024;
constexpr int AL_SAMPLE_OFFSET = 0x1025;
constexpr int AL_BYTE_OFFSET = 0x1026;
constexpr int AL_SOURCE_TYPE = 0x1027;
constexpr int AL_STATIC = 0x1028;
constexpr int AL_STREAMING = 0x1029;
constexpr int AL_UNDETERMINED = 0x1030;
// The library's own codes from here to 0x102D fill the gap OpenAL leaves between AL_STREAMING
// (0x1029) and AL_UNDETERMINED (0x1030).
constexpr int AL_SOURCE_BUS = 0x102A;
constexpr int AL_SOURCE_BUFFER_QUEUE = 0x102B;
constexpr int AL_SYNC_MASTER = 0x102C;
constexpr int AL_BUFFER_NOTIFICATIONS = 0x102D;
constexpr int AL_DOPPLER_FACTOR = 0xC000;
constexpr int AL_DISTANCE_MODEL = 0xD000;
constexpr int AL_NON_SPATIAL = 0xE000;

// Distance models.
constexpr int AL_INVERSE_DISTANCE = 0xD001;
constexpr int AL_INVERSE_DISTANCE_CLAMPED = 0xD002;
constexpr int AL_LINEAR_DISTANCE = 0xD003;
constexpr int AL_LINEAR_DISTANCE_CLAMPED = 0xD004;
constexpr int AL_EXPONENT_DISTANCE = 0xD005;
constexpr int AL_EXPONENT_DISTANCE_CLAMPED = 0xD006;
// The faded models are additions to the OpenAL 1.1 set, numbered straight after it.
constexpr int AL_INVERSE_DISTANCE_FADED = 0xD007;
constexpr int AL_EXPONENT_DISTANCE_FADED = 0xD008;

// Sample formats.
constexpr int AL_FORMAT_MONO8 = 0x1100;
constexpr int AL_FORMAT_MONO16 = 0x1101;
constexpr int AL_FORMAT_STEREO8 = 0x1102;
constexpr int AL_FORMAT_STEREO16 = 0x1103;
// The quad and surround codes have sizes in the format lookups, but Audio_VxalBufferData answers
// them with AL_INVALID_ENUM.
constexpr int AL_FORMAT_QUAD8 = 0x1204;
constexpr int AL_FORMAT_QUAD16 = 0x1205;
constexpr int AL_FORMAT_QUAD32 = 0x1206;
constexpr int AL_FORMAT_51CHN8 = 0x120A;
constexpr int AL_FORMAT_51CHN16 = 0x120B;
constexpr int AL_FORMAT_51CHN32 = 0x120C;
constexpr int AL_FORMAT_61CHN8 = 0x120D;
constexpr int AL_FORMAT_61CHN16 = 0x120E;
constexpr int AL_FORMAT_61CHN32 = 0x120F;
constexpr int AL_FORMAT_71CHN8 = 0x1210;
constexpr int AL_FORMAT_71CHN16 = 0x1211;
constexpr int AL_FORMAT_71CHN32 = 0x1212;
constexpr int AL_FORMAT_QUAD8_LOKI = 0x10004;
constexpr int AL_FORMAT_QUAD16_LOKI = 0x10005;
constexpr int AL_FORMAT_MONO_FLOAT32 = 0x10010;
constexpr int AL_FORMAT_STEREO_FLOAT32 = 0x10011;
// Doubles take 8 bytes a sample, so a stereo frame is 16 bytes and 1,600 bytes hold 100 frames.
constexpr int AL_FORMAT_MONO_DOUBLE_EXT = 0x10012;
constexpr int AL_FORMAT_STEREO_DOUBLE_EXT = 0x10013;

// Device queries.
constexpr int ALC_DEVICE_SPECIFIER = 0x1005;
constexpr int ALC_CAPTURE_DEVICE_SPECIFIER = 0x310;
constexpr int ALC_CAPTURE_SAMPLES = 0x312;
