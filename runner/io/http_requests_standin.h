#pragma once
// Stand-in until runner/io builds the HTTP requests: the asynchronous pass's poll of the request
// threads (collecting finished workers, starting waiting ones), with no threads to poll yet.

void Http_PollThreads();
