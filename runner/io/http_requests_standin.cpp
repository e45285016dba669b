// Stand-in until runner/io builds the HTTP requests (see http_requests_standin.h).
#include "runner/io/http_requests_standin.h"

void Http_PollThreads() {}
