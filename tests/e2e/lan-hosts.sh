#!/bin/sh
# Two machines on a LAN of their own, for the end-to-end tests of network
# games.  Run it in a new user and network namespace, which needs no
# privileges:
#   unshare -rn sh tests/e2e/lan-hosts.sh FILE
# This shell's network namespace becomes the first machine; a second
# namespace is made for the other, and a veth pair joins them, the first at
# 10.97.0.1 and the second at 10.97.0.2, with the broadcast address
# 255.255.255.255 routed onto the link.  No packet leaves the two namespaces.
# FILE then holds the ids of two processes, one in each namespace, for
# `nsenter -t ID -U -n`; both wait until they are ended (at most ten minutes:
# the namespaces live on while a program that entered them runs).
set -eu
file=$1

unshare -n sleep 600 &
other=$!
own=$(readlink /proc/$$/ns/net)
while [ "$(readlink /proc/$other/ns/net)" = "$own" ]; do
  sleep 0.05
done

ip link add ov0 type veth peer name ov1 netns "$other"
ip link set lo up
ip addr add 10.97.0.1/24 dev ov0
ip link set ov0 up
ip route add 255.255.255.255/32 dev ov0
nsenter -t "$other" -n sh -c '
  ip link set lo up
  ip addr add 10.97.0.2/24 dev ov1
  ip link set ov1 up
  ip route add 255.255.255.255/32 dev ov1'

echo "$$ $other" > "$file.part"
mv "$file.part" "$file"
exec sleep 600
