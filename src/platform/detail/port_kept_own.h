// Whether the kernel keeps a group's port from every socket outside the group.
#pragma once

#include <netinet/in.h>

namespace plat::detail {

// For a group bound to the wildcard address on `bound`'s port, with SO_REUSEPORT cleared on its
// first socket: true when the kernel refuses a socket of this program that sets SO_REUSEPORT and
// asks for that port on 127.0.0.1. Such a socket would win every unicast to its address (its
// address is the closer match, and the group's steering program never sees those datagrams), so
// a kernel that lets it in cannot keep the port the tool's own. A group on a specific address is
// not asked about: a later socket on that same address joins the group, where the steering
// program gives it no unicast.
bool PortKeptOwn(const sockaddr_in& bound);

}  // namespace plat::detail
