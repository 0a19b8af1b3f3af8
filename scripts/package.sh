#!/usr/bin/env bash
# Builds the Debian package tavolune_VERSION_amd64.deb from this checkout, in build-package/,
# installing what is missing first. Its path is the last line printed. JOBS=N builds with N
# compiler processes (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-shlibdeps (dpkg-dev) computes the dependencies from the binary; CPack finds the ELF files
# to give it with file.
scripts/setup.sh dpkg-dev file

dir=build-package
# The prefix /usr gives Debian's layout for games (packaging/install_rules.cmake); a fresh folder
# keeps a developer's earlier settings out of the package.
rm -rf "$dir"
# Debian's usual hardening: checked buffer functions, a stack guard, and symbols bound at start
# so the relocations can be read-only.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTAVOLUNE_TESTS=OFF -DTAVOLUNE_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-D_FORTIFY_SOURCE=2 -fstack-protector-strong" \
  -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro,-z,now" >&2
cmake --build "$dir" -j"${JOBS:-$(nproc)}" >&2
(cd "$dir" && cpack -G DEB >&2)

deb=$(ls "$PWD/$dir"/tavolune_*_amd64.deb)
echo "$deb"
