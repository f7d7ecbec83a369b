/*
 * Both pointers start null; unv_dw_base_srv tests them before use.
 */
#include "services/globals.h"

nvo_app* gnv_app = nullptr;
unv_stringf* gnv_stringf = nullptr;
