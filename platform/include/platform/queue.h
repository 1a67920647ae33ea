// The message queue of the program's one thread.
#pragma once

#include "platform/message.h"

namespace platform {

enum class PeekMode { NoRemove, Remove };

// Queues a message for a window (or for the thread when window is null).
void post(Window* window, Message message);
void post(Window* window, MessageKind kind, int id = 0, int code = 0);

// Queues Quit; get() then returns false with message.id = exit code.
void post_quit(int exit_code);

// Waits for the next message. Paint comes only when nothing else is queued.
// Returns false for Quit.
bool get(Message& message);

// Looks at the next message without waiting; Remove takes it off the queue.
bool peek(Message& message, PeekMode mode);

// True when a message is waiting (paint included).
bool has_pending();

// Makes a Char from a KeyDown that types text.
void translate(const Message& message);

// Hands the message to its window's handler.
std::intptr_t dispatch(Message& message);

// get / translate / dispatch until Quit; returns the exit code.
int run_message_loop();

// Blocks until something arrives or the timeout passes (ms; -1 waits for good).
void wait_message(int timeout_ms = -1);

} // namespace platform
