#!/bin/bash
# The browser test: builds the web version (scripts/web.sh --build-only), installs the test's
# npm packages (puppeteer-core, no browser download) and plays the page in Debian's chromium.
# Exits 77 (skipped) only where chromium cannot be installed; screenshots go to build-web/shots/.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${ZV_WEB_BUILD:-$root/build-web}"

if ! command -v chromium >/dev/null 2>&1; then
    bash "$root/scripts/web.sh" --install-only || true
fi
if ! command -v chromium >/dev/null 2>&1; then
    echo "web test: SKIPPED: chromium is not installed and cannot be installed on this machine"
    exit 77
fi
bash "$root/scripts/web.sh" --build-only || { echo "web test: the browser build failed"; exit 1; }
(cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefer-offline --no-audit --no-fund --loglevel=error) ||
    { echo "web test: npm ci failed in tests/web"; exit 1; }
rm -rf "$out/shots"
exec node "$root/tests/web/browser_test.js" "$out/dist" "$root/assets" "$out/shots" "$@"
