#pragma once
// The program's global services. The application's start-up creates them
// (gnv_app first, then gnv_stringf) and its close destroys them; until then
// they are null. Tests create and install their own.

class nvo_app;
class unv_stringf;

extern nvo_app* gnv_app;
extern unv_stringf* gnv_stringf;
