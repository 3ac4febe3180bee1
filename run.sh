#!/usr/bin/env bash
# Installs what is missing, builds Wertwacht and starts it in the data folder
# ($WERTWACHT_HOME, default ~/Wertwacht). The very first start there gets a
# first database "Wertwacht.db" and a ww.ini that names it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/install-deps"
"$root/scripts/build" release

data="${WERTWACHT_HOME:-$HOME/Wertwacht}"
mkdir -p "$data"
cd "$data"
if [ ! -e ww.ini ]; then
  "$root/build/release/src/cli/wertwacht-cli" init Wertwacht --ini
fi
exec "$root/build/release/src/app/wertwacht" "$@"
