#!/bin/sh
# Runs the disk-full log tests (tests_logging, given as $1) with their log
# folder on a 128 KiB tmpfs, a fresh one per test, mounted in a private user
# and mount namespace so that nothing outside sees it. Exits 77 (skipped)
# where no such namespace can be made.
exe="$1"
unshare -rm true 2>/dev/null || exit 77
exec unshare -rm sh -c '
  status=0
  for test in LogDiskFull.OnATinyTmpfs LogDiskFull.WorkbookOnATinyTmpfs; do
    disk=$(mktemp -d) || exit 77
    mount -t tmpfs -o size=128k tmpfs "$disk" || exit 77
    PELORA_TINY_DISK="$disk" "$0" --gtest_filter=$test 2>&1 || status=1
    umount "$disk"
    rmdir "$disk"
  done
  exit $status' "$exe"
