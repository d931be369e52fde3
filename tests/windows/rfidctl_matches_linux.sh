#!/usr/bin/env bash
# Runs the same rfidctl commands with the Linux build and with the Windows build under wine, and
# compares standard output, standard error and exit status byte for byte; only the time stamps
# ("hh:mm:ss AM/PM") and a repeated run's rate are masked, since the two runs fall in different
# seconds and run at their own pace. Where the two systems are bound to differ (their device
# lists, the loader's words), the Windows build's status and message are checked on their own.
#
#   rfidctl_matches_linux.sh WINE WINDOWS_RFIDCTL LINUX_RFIDCTL
set -uo pipefail
wine=$1
windows=$(realpath "$2")
linux=$(realpath -m "$3")
fields=$(realpath "$(dirname "$0")/../../sim/fields")
if [ ! -x "$linux" ]; then
    echo "the Linux rfidctl $linux is missing: build the default preset first" >&2
    exit 1
fi

# One wine server for every run rather than one started and stopped per run; it ends by itself
# a few seconds after the last.
"$(dirname "$wine")/wineserver" -p5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset RFID_READER_LIBRARY RFID_HID_DEVICE

# A batch that changes the reader's state and reads it back, with a comment, a blank line, an
# indented comment and options of its own.
batch='# give the reader address 05, then talk to it there
address set 05

format get
  # an indented comment
--address 05 format set 0d --cr
--address 05 --trace format get
--address 05 serial get
'
printf '%s' "$batch" > batch-lf.txt
printf '%s' "$batch" | sed 's/$/\r/' > batch-crlf.txt
printf '%s' "$batch" > 批处理.txt
printf 'address get\n\x1a\naddress get\n' > batch-ctrl-z.txt
printf 'address get\nformat set zz\n' > batch-wrong-line.txt
printf '{"reader": {"address": "07", "serial": "0A 01 00 01 00 11 22 33"}}' > 读写器.json
printf 'address get\nlisten COM1\n' > batch-listen.txt
# A Mifare card whose sector 2 opens only with its own keys, which the key file holds.
cp "$fields/mifare.json" mifare.json
printf '# sector 2\n4D3A99C351DD\r\n1A 98 2C 7E 45 9A\n' > 钥匙.txt
"$linux" --sim=mifare.json mifare dump --keys 钥匙.txt -o 卡.bin > /dev/null

passed=0
failed=0

# run OUT_PREFIX INPUT PROGRAM... : stdout, stderr and status into OUT_PREFIX.{out,err,status}.
# With `written` set to a file name, an earlier file of that name stands there before the run;
# what stands there after it goes into OUT_PREFIX.written, and the names of any hidden files the
# run left (a temporary file not cleaned up) into OUT_PREFIX.left.
run() {
    local prefix=$1 input=$2
    shift 2
    if [ -n "${written:-}" ]; then
        printf 'an earlier file\n' > "$written"
    fi
    "$@" < "${input:-/dev/null}" > "$prefix.out" 2> "$prefix.err"
    echo $? > "$prefix.status"
    sed -Ei -e 's/[01][0-9]:[0-5][0-9]:[0-5][0-9] [AP]M/<T>/g' \
        -e 's/[0-9]+\.[0-9] passes\/s$/<R> passes\/s/' "$prefix.out" "$prefix.err"
    if [ -n "${written:-}" ]; then
        mv "$written" "$prefix.written" 2>/dev/null || echo "(no file)" > "$prefix.written"
        find . -maxdepth 1 -name '.?*' -print -delete > "$prefix.left"
    fi
}

# compare NAME INPUT ARGS...
compare() {
    local name=$1 input=$2
    shift 2
    run linux "$input" "$linux" "$@"
    run windows "$input" "$wine" "$windows" "$@"
    local differs=""
    for part in out err status ${written:+written left}; do
        if ! cmp -s "linux.$part" "windows.$part"; then
            differs+=" $part"
        fi
    done
    if [ -z "$differs" ]; then
        passed=$((passed + 1))
        echo "ok    $name"
        return
    fi
    failed=$((failed + 1))
    echo "FAIL  $name: the$differs differ (< Linux, > Windows)"
    for part in $differs; do
        diff <(sed 's/\r/<CR>/g' "linux.$part") <(sed 's/\r/<CR>/g' "windows.$part") |
            sed 's/^/      /'
    done
}

compare "format set" "" --sim --trace format set 0D --semicolon --question --comma --cr
compare "format get" "" --sim format get
compare "address get" "" --sim address get
compare "address set" "" --sim --trace address set 07
compare "serial get" "" --sim serial get
compare "serial set" "" --sim --trace serial set 01 02 03 04 05 06 07 08
compare "baud set" "" --sim --trace baud set 115200
compare "baud set refused" "" --sim --trace baud set 4800
compare "led" "" --sim --trace led
compare "led-r" "" --sim --trace led-r 20 05
compare "buzzer" "" --sim --trace buzzer
compare "mode active" "" --sim mode active
compare "mode passive" "" --sim --trace mode passive
compare "raw" "" --sim --trace raw AA 00 01 83 82 BB
compare "raw without hex digits" "" --sim --trace raw zz
compare "no reader at the address" "" --sim --trace --address 0A format get
compare "--repeat" "" --sim --repeat 3 --interval 0 address get
compare "batch, LF file" "" --sim batch batch-lf.txt
compare "batch, CR LF file" "" --sim batch batch-crlf.txt
compare "batch, LF stdin" batch-lf.txt --sim batch -
compare "batch, CR LF stdin" batch-crlf.txt --sim batch -
compare "batch, Chinese file name" "" --sim batch 批处理.txt
compare "batch, Ctrl+Z in stdin" batch-ctrl-z.txt --sim batch -
compare "batch, wrong line" "" --sim batch batch-wrong-line.txt
compare "batch, missing file" "" --sim batch 没有.txt
compare "batch, folder" "" --sim batch .
compare "batch refuses listen" "" --sim batch batch-listen.txt
compare "field file with a Chinese name" "" --sim=读写器.json --address 07 serial get
compare "mifare uid" "" --sim=mifare.json mifare uid
written=转储.bin compare "mifare dump over a file with a Chinese name, keys from another" "" \
    --sim=mifare.json mifare dump --keys 钥匙.txt -o 转储.bin
written=转储.bin compare "mifare dump with sectors unread" "" --sim=mifare.json mifare dump -o 转储.bin
written=转储.bin compare "mifare dump with no card" "" --sim mifare dump -o 转储.bin
written=转储.bin compare "mifare dump with sectors unread, --force" "" --sim=mifare.json \
    mifare dump --force -o 转储.bin
compare "mifare dump onto a folder" "" --sim=mifare.json --trace mifare dump -o .
compare "mifare restore from a file with a Chinese name" "" --sim=mifare.json --trace \
    mifare restore 卡.bin --keys 钥匙.txt
compare "--help" "" --help
compare "format set --help" "" format set --help
compare "--version" "" --version
compare "no command" "" --sim
compare "unknown command" "" --sim bogus
compare "wrong format code" "" --sim format set 10
compare "wrong address" "" --sim --address 21 format get
compare "device library, no reader" "" --trace format get

# expect NAME STATUS PATTERN ARGS... : the Windows build's status, and an extended regular
# expression that its standard output or error must match.
expect() {
    local name=$1 status=$2 pattern=$3
    shift 3
    run windows "" "$wine" "$windows" "$@"
    if [ "$(cat windows.status)" = "$status" ] && cat windows.out windows.err | grep -Eq "$pattern"; then
        passed=$((passed + 1))
        echo "ok    $name"
        return
    fi
    failed=$((failed + 1))
    echo "FAIL  $name: status $(cat windows.status), expected $status and /$pattern/"
    cat windows.out windows.err | sed 's/^/      /'
}

# Wine shows a mouse and a keyboard of its own, which are no reader; a Windows without them has
# no HID device at all.
expect "devices, no reader" 2 \
    "^(none of these would be used as the reader|no HID devices found: plug the reader in)" devices
expect "library that cannot be loaded" 2 "^rfidctl: 无法载入读写器库 missing\.dll：." \
    --library missing.dll address get
RFID_HID_DEVICE=bogus expect "bad RFID_HID_DEVICE" 2 \
    'RFID_HID_DEVICE: "bogus": .* a device path such as \\\\\?\\hid#' format get

expect "mifare dump into a missing folder" 64 "^rfidctl: cannot write 没有/转储\.bin: ." \
    --sim=mifare.json mifare dump -o 没有/转储.bin
# A name without a known extension gets the JSON image, which keeps what was not read.
expect "mifare dump into the device NUL, written straight through" 3 \
    "^wrote NUL: [0-9]+ bytes$" --sim=mifare.json mifare dump -o NUL
cp "$(dirname "$windows")/librfidsim.dll" 模拟器.dll
RFID_READER_LIBRARY=模拟器.dll expect "RFID_READER_LIBRARY with a Chinese name" 0 "^系统地址为 : 00" \
    address get
expect "listen" 64 "^rfidctl listen: serial ports are not available on Windows yet$" listen COM1

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
