# Hardening of the optimised builds, as a distribution would build the program: checked string
# and memory functions, stack canaries, and a read-only relocation table bound at start-up.
# _FORTIFY_SOURCE needs optimisation, so unoptimised (Debug) builds, the sanitizer one among
# them, keep only the flags that work at every level.

function(balistrophe_harden_builds)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        return()
    endif()
    set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
    # A toolchain may define _FORTIFY_SOURCE already; undefining it first avoids a redefinition.
    add_compile_options("$<${optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
        -fstack-protector-strong)
    if(NOT APPLE AND NOT WIN32)
        add_link_options(LINKER:-z,relro LINKER:-z,now)
    endif()
endfunction()

balistrophe_harden_builds()
