#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it on the sample data.
# Arguments are passed to the game as its command line.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" release
export OV_Data=${OV_Data:-$top/build/data}
exec "$top/build/ostravine" "$@"
