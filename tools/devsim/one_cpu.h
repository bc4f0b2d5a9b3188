// The simulator's replies leave in the order it sends them, as replies on one wire reach a PC.
#pragma once

namespace devsim {

// Keeps the calling process on the CPU it runs on now. Each datagram sent over a veth enters
// the receive backlog of the CPU that sends it and is stamped there; two CPUs work through their
// backlogs independently, so a reply sent after another could reach the PC's socket first.
// From one CPU every reply enters one backlog and arrives in send order. False when the kernel
// refuses; the replies then still arrive, in an order the kernel does not promise.
bool KeepToOneCpu();

}  // namespace devsim
