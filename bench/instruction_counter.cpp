// SPDX-License-Identifier: MIT
// A plugin for qemu-user that counts the guest instructions a program executes and writes the
// count to a file when the program ends: a cost measure that holds for another architecture,
// where a time under emulation means nothing, and that the machine's load does not move.
//
// Build, with the build machine's compiler: c++ -shared -fPIC -O2 -o counter.so this file
// Use: qemu-aarch64 -L /usr/aarch64-linux-gnu -plugin ./counter.so,out=COUNT_FILE PROGRAM
//
// It declares the few calls it makes of qemu's plugin interface, version 1 (qemu 7.2's, as
// its documentation gives them), rather than needing qemu's header.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

extern "C" {

using qemu_plugin_id_t = std::uint64_t;
struct qemu_info_t;
struct qemu_plugin_tb;
enum qemu_plugin_op { QEMU_PLUGIN_INLINE_ADD_U64 };

std::size_t qemu_plugin_tb_n_insns(const qemu_plugin_tb* tb);
void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id,
                                           void (*translated)(qemu_plugin_id_t, qemu_plugin_tb*));
void qemu_plugin_register_vcpu_tb_exec_inline(qemu_plugin_tb* tb, qemu_plugin_op op, void* counter,
                                              std::uint64_t add);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, void (*at_exit)(qemu_plugin_id_t, void*),
                                    void* data);

__attribute__((visibility("default"))) extern const int qemu_plugin_version;
__attribute__((visibility("default"))) int qemu_plugin_install(qemu_plugin_id_t id,
                                                               const qemu_info_t* info, int argc,
                                                               char** argv);
}

namespace {

std::uint64_t executed = 0;
std::string count_file;

// Each block of guest code, as qemu translates it, adds its length to the count each time it
// runs: one addition a block, made by the generated code itself.
void count_block(qemu_plugin_id_t, qemu_plugin_tb* tb) {
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &executed,
                                             qemu_plugin_tb_n_insns(tb));
}

void write_count(qemu_plugin_id_t, void*) {
    if (std::FILE* file = std::fopen(count_file.c_str(), "w")) {
        std::fprintf(file, "%llu\n", static_cast<unsigned long long>(executed));
        std::fclose(file);
    }
}

}  // namespace

const int qemu_plugin_version = 1;

int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t*, int argc, char** argv) {
    for (int argument = 0; argument < argc; ++argument) {
        if (std::strncmp(argv[argument], "out=", 4) == 0) count_file = argv[argument] + 4;
    }
    if (count_file.empty()) return -1;  // nowhere to say the count
    qemu_plugin_register_vcpu_tb_trans_cb(id, count_block);
    qemu_plugin_register_atexit_cb(id, write_count, nullptr);
    return 0;
}
