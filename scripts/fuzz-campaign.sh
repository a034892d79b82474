#!/bin/bash
# A long fuzzing campaign over every reader of outside bytes: SECONDS each (default 600), one
# target after another, the learnt corpus kept in build-fuzz/campaign-corpus/ for the next
# campaign. Prints the executions of each target at the end. Not part of test.sh.
# Usage: bash scripts/fuzz-campaign.sh [SECONDS] [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-600}"
[ $# -gt 0 ] && shift
ZV_FUZZ_CORPUS="${ZV_FUZZ_CORPUS:-$root/build-fuzz/campaign-corpus}" \
  exec bash "$root/tests/fuzz/run_fuzz.sh" "$root/build-fuzz" "$seconds" "$@"
