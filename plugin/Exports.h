#pragma once
// The outside surface of the plug-in: three undecorated C functions, called by the host
// in this order: DBSync once after loading the library, the report export any number of
// times, LibExit once before unloading it.
//
// On 32-bit x86 the host passes the first three arguments in EAX, EDX and ECX and
// removes nothing from the stack (regparm(3)); on x86-64 the platform ABI already passes
// them in registers, so nothing needs saying there.
#include <cstdint>

#if defined(__i386__)
#define ERP_REGISTER_CALL __attribute__((regparm(3)))
#else
#define ERP_REGISTER_CALL
#endif

#define ERP_EXPORT __attribute__((visibility("default")))

extern "C" {

// reserved1, reserved3: ignored. hostConnection: the host's open connection (a
// db::DriverConnection*), adopted and never closed by the module.
ERP_EXPORT void ERP_REGISTER_CALL DBSync(std::int32_t reserved1, void* hostConnection,
                                         std::int32_t reserved3);

// reserved: ignored. modal: only its low byte counts; non-zero shows the window modally
// (and returns once it is closed), zero shows it and returns at once.
ERP_EXPORT void ERP_REGISTER_CALL Ex_F_RDemonstrativoResultadoExercicio(std::int32_t reserved,
                                                                        std::int32_t modal);

// Frees the module's start-up objects. No export may be called afterwards.
ERP_EXPORT void ERP_REGISTER_CALL LibExit();
}

// The same functions as the host sees them through dlsym.
using DBSyncFunction = void(ERP_REGISTER_CALL*)(std::int32_t, void*, std::int32_t);
using ExFormFunction = void(ERP_REGISTER_CALL*)(std::int32_t, std::int32_t);
using LibExitFunction = void(ERP_REGISTER_CALL*)();

// The library's file name, as the host looks for it beside its executable.
inline constexpr char kPluginLibraryName[] = "libDemonstrativoResultado.so";
