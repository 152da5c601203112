#include "door/files/file_system.h"

#include <sys/vfs.h>

#include <array>
#include <cstdint>

namespace {

struct known_file_system {
  std::uint32_t magic;
  const char* name;
};

// The kernel's numbers for the file systems that reach their files over a network, or through
// a program in user space.
constexpr std::array<known_file_system, 14> shared_kinds = {{
    {0x6969, "NFS"},
    {0x517B, "SMB"},
    {0xFF534D42, "CIFS"},
    {0xFE534D42, "SMB2"},
    {0x65735546, "FUSE"},
    {0x73757245, "Coda"},
    {0x5346414F, "AFS"},
    {0x6B414653, "AFS"},
    {0x00C36400, "Ceph"},
    {0x01021997, "9P"},
    {0x564C, "NCP"},
    {0x7461636F, "OCFS2"},
    {0x01161970, "GFS2"},
    {0x0BD00BD0, "Lustre"},
}};

}  // namespace

const char* network_file_system(const char* directory) {
  struct statfs info {};
  if (statfs(directory, &info) != 0) return nullptr;
  const auto magic = static_cast<std::uint32_t>(info.f_type);
  for (const known_file_system& kind : shared_kinds) {
    if (kind.magic == magic) return kind.name;
  }
  return nullptr;
}
