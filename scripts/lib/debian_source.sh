# Fetches Debian source packages through a private apt configuration, so
# /etc/apt is left as it is. Sourced by scripts/web/libs.sh and
# scripts/windows/libs.sh:
#   debian_source APT_DIR SRC_DIR PACKAGE...
# writes deb-src entries for the machine's own Debian archive into APT_DIR,
# updates their lists there and unpacks the packages' sources into SRC_DIR.
# On a failure it prints apt's output and exits 1.

# apt-get with every list, cache and source entry inside $apt_dir.
apt_private() {
  apt-get -q -o Dir::Etc::SourceList="$apt_dir/none.list" \
    -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" \
    -o Dir::State::Lists="$apt_dir/lists" \
    -o Dir::Cache="$apt_dir/cache" \
    -o Debug::NoLocking=1 "$@"
}

debian_source() {
  apt_dir=$1
  _src_dir=$2
  shift 2
  rm -rf "$apt_dir" "$_src_dir"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$_src_dir"
  # The machine's deb entries (deb822 or one-line files) with deb-src in
  # their place; nothing else of the system's apt set-up changes.
  _found=""
  for _file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$_file" ] || continue
    if grep -q '^Types:.*deb' "$_file" && grep -qi 'debian' "$_file"; then
      sed 's/^Types:.*/Types: deb-src/' "$_file" >"$apt_dir/sources.list.d/$(basename "$_file")"
      _found=yes
    fi
  done
  for _file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$_file" ] || continue
    if grep -q '^deb .*debian' "$_file"; then
      sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' "$_file" >"$apt_dir/sources.list.d/$(basename "$_file").list"
      _found=yes
    fi
  done
  if [ -z "$_found" ]; then
    echo "no Debian archive found in /etc/apt to take source packages from" >&2
    exit 1
  fi
  apt_private update >"$apt_dir/update.log" 2>&1 || { cat "$apt_dir/update.log" >&2; exit 1; }
  (cd "$_src_dir" && apt_private source "$@") >"$apt_dir/source.log" 2>&1 ||
    { cat "$apt_dir/source.log" >&2; exit 1; }
}

# debian_source_dir SRC_DIR NAME VERSION: the unpacked source folder of that
# package version, or a line naming what was found instead and exit 1.
debian_source_dir() {
  _dir=$(find "$1" -maxdepth 1 -type d -name "$2-$3*" | head -n 1)
  if [ -z "$_dir" ]; then
    echo "expected $2 $3 in $1; got:" >&2
    ls "$1" >&2
    exit 1
  fi
  echo "$_dir"
}
