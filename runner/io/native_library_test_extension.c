/* A small native extension library that only the io tests build and load: functions of the
   calling forms the runner binds (numbers, texts, mixed, many numbers, the built-in style), an
   initialisation function and a callback registration. */
#include <stdio.h>
#include <string.h>

static int g_initialised = 0;
static void* g_callbacks[4];
static char g_text[256];

double add3(double a, double b, double c) { return a + b + c; }

const char* greet(const char* who) {
  snprintf(g_text, sizeof g_text, "hello %s", who ? who : "(null)");
  return g_text;
}

double text_len_plus(const char* text, double k) { return (text ? (double)strlen(text) : -100.0) + k; }

double sum16(double a0, double a1, double a2, double a3, double a4, double a5, double a6,
             double a7, double a8, double a9, double a10, double a11, double a12, double a13,
             double a14, double a15) {
  return a0 + a1 + a2 + a3 + a4 + a5 + a6 + a7 + a8 + a9 + a10 + a11 + a12 + a13 + a14 + a15;
}

double ext_init(void) { return ++g_initialised; }
double init_count(void) { return g_initialised; }

/* The built-in style: result, self, other, argument count, arguments. */
void builtin_style(void* result, void* self, void* other, int argc, void* args)
    __asm__("_Z7builtinR6RValueP9CInstanceS2_iPS_");
void builtin_style(void* result, void* self, void* other, int argc, void* args) {
  (void)self, (void)other, (void)args;
  *(double*)result = argc * 10.0;
}

void RegisterCallbacks(void* post, void* create, void* addReal, void* addString) {
  g_callbacks[0] = post, g_callbacks[1] = create, g_callbacks[2] = addReal, g_callbacks[3] = addString;
}

double callbacks_registered(void) {
  return g_callbacks[0] && g_callbacks[1] && g_callbacks[2] && g_callbacks[3] ? 1.0 : 0.0;
}

static char g_preGraphics[256] = "(not called)";

double PreGraphicsInitialisation(const char* argument) {
  snprintf(g_preGraphics, sizeof g_preGraphics, "%s", argument ? argument : "(null)");
  return 1.0;
}

const char* pre_graphics_argument(void) { return g_preGraphics; }

/* The initialise entry under this platform's name for
   void VxExtensionInitialise(const VxRunnerInterface*, size_t): keeps a copy of the record. */
static void* g_record[100];
static unsigned long g_recordSize = 0;

void initialise_entry(void* const* record, unsigned long size)
    __asm__("_Z21VxExtensionInitialisePK17VxRunnerInterfacem");
void initialise_entry(void* const* record, unsigned long size) {
  g_recordSize = size;
  memcpy(g_record, record, size < sizeof g_record ? size : sizeof g_record);
}

unsigned long runner_record_size(void) { return g_recordSize; }
void* const* runner_record(void) { return g_record; }
