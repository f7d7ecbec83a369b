#pragma once
// The program's global services as the code reaches them. They own nothing:
// the application's context (shell/app_context.h) owns the services, sets
// these at start-up (gnv_app first, then gnv_stringf) and clears them at close,
// when it destroys the services. Until then, and after, they are null. A test
// that needs them points them at services of its own.

class nvo_app;
class unv_stringf;

extern nvo_app* gnv_app;
extern unv_stringf* gnv_stringf;
