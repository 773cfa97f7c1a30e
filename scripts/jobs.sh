# The number of jobs every script builds and tests with: JOBS from the
# environment (JOBS=4 scripts/test.sh on a shared machine), else one per core.
# Sourced by scripts/quiet.sh and by the scripts that build without it.
JOBS=${JOBS:-$(nproc)}
case "$JOBS" in
  ''|0|*[!0-9]*) echo "JOBS must be a number of jobs, 1 or more (it is '$JOBS')" >&2; exit 2 ;;
esac
export JOBS
