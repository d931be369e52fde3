#!/usr/bin/env bash
# The manual pages and the bash completion against the programs' own --help:
#   - every rfidctl command has a section in rfidctl.1 (".SS" with its words) whose items are
#     exactly the command's options and arguments, and every format code it lists;
#   - every section of rfidctl.1 names a command that exists;
#   - rfidctl's and rfid's own options are the items of the OPTIONS section of their pages;
#   - the completion offers every command's subcommands and options;
#   - the pages name the programs' version and render without warnings.
# A command added without its manual page section fails here, naming it.
#
#   manual_pages_match_help.sh RFIDCTL RFID MANUAL_PAGE_FOLDER COMPLETION_SCRIPT
set -uo pipefail
rfidctl=$1 rfid=$2 pages=$3 completion=$4
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# shellcheck source=/dev/null
source "$completion"

# The items of a manual page, one a line: "SECTION<TAB>KIND<TAB>NAME", where SECTION is "OPTIONS"
# or a command's words, and KIND is "opt" (an option name), "arg" (an argument in capitals) or
# "other" (such as a format code). Each ".TP" tag is an item.
manual_items() {
    awk '
        function plain(text) {
            gsub(/\\f[BIRP]/, "", text); gsub(/\\-/, "-", text); gsub(/\\&/, "", text)
            gsub(/"/, "", text)
            sub(/^\.[A-Z]+ */, "", text)
            return text
        }
        /^\.SH / { heading = plain($0); section = (heading == "OPTIONS") ? "OPTIONS" : ""; next }
        /^\.SS / {
            n = split(plain($0), words, " "); section = ""
            for (i = 1; i <= n && words[i] ~ /^[a-z][a-z0-9|-]*$/; i++)
                section = section (section == "" ? "" : " ") words[i]
            print section "\tsection\t"
            next
        }
        /^\.TP/ { tag = 1; next }
        tag {
            tag = 0
            if (section == "") next
            text = plain($0)
            if (text ~ /^-/) {
                n = split(text, words, /[ ,]+/)
                for (i = 1; i <= n; i++) if (words[i] ~ /^-/) {
                    sub(/\[.*/, "", words[i]); print section "\topt\t" words[i]
                }
            } else if (text ~ /^[A-Z][A-Z0-9_.]*$/) print section "\targ\t" text
            else print section "\tother\t" text
        }' "$1"
}

# The command words a section heading stands for: "mode active|passive" is two commands.
expand_alternatives() {
    local -a done=("") next
    local word part prefix
    for word in $1; do
        next=()
        for prefix in "${done[@]}"; do
            for part in ${word//|/ }; do next+=("${prefix:+$prefix }$part"); done
        done
        done=("${next[@]}")
    done
    printf '%s\n' "${done[@]}"
}

# "KIND NAME" lines of a help text's options and arguments (--help itself left out unless
# `keep_help` is given), and its codes as "other".
help_items() {
    _rfidctl_items | awk -v keep_help="$1" '
        $1 == "opt" { n = split($2, names, ","); for (i = 1; i <= n; i++) {
            sub(/\[.*/, "", names[i])
            if (keep_help || (names[i] != "-h" && names[i] != "--help")) print "opt", names[i] } }
        $1 == "pos" { print "arg", $2 }
        $1 == "code" { print "other", $2 }'
}

compare() {
    local what=$1 from_help=$2 from_page=$3
    local missing extra
    missing=$(comm -23 <(sort -u <<<"$from_help") <(sort -u <<<"$from_page"))
    extra=$(comm -13 <(sort -u <<<"$from_help") <(sort -u <<<"$from_page"))
    [[ -z $missing ]] || fail "$what: in --help, not in the manual page: $(echo $missing)"
    # Codes are checked one way only: the page may list more of a code's text.
    extra=$(grep -v '^other ' <<<"$extra")
    [[ -z $extra ]] || fail "$what: in the manual page, not in --help: $(echo $extra)"
}

page_items=$(manual_items "$pages/rfidctl.1")
declare -A page_sections
while IFS=$'\t' read -r heading kind name; do
    [[ $kind == section ]] || continue
    while read -r command; do page_sections[$command]=$heading; done < <(expand_alternatives "$heading")
done <<<"$page_items"

# Walks the command tree from `rfidctl --help` down.
declare -A seen_commands
walk() {
    local -a words=("$@")
    local command="${words[*]}" help items subcommands
    _rfidctl_help "$rfidctl" "$@"
    help=$_rfidctl_help_text
    [[ -n $help ]] || {
        fail "rfidctl $command --help failed"
        return
    }
    items=$(help_items "" <<<"$help")
    subcommands=$(_rfidctl_items <<<"$help" | awk '$1 == "sub" { print $2 }')

    if [[ -n $command ]]; then
        seen_commands[$command]=1
        if [[ -z $subcommands || -n $items ]]; then
            local heading=${page_sections[$command]-}
            if [[ -z $heading ]]; then
                fail "rfidctl $command: no section in rfidctl.1 (.SS $command)"
            else
                compare "rfidctl $command" "$items" \
                    "$(awk -F'\t' -v h="$heading" '$1 == h && $2 != "section" { print $2, $3 }' <<<"$page_items")"
            fi
        fi
    else
        compare "rfidctl options" "$(help_items keep <<<"$help")" \
            "$(awk -F'\t' '$1 == "OPTIONS" { print $2, $3 }' <<<"$page_items")"
    fi

    # The completion offers the subcommands and every option of this command.
    COMP_WORDS=("$rfidctl" "$@" "")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _rfidctl
    if [[ -n $subcommands ]]; then
        [[ "$(printf '%s\n' "${COMPREPLY[@]}" | sort)" == "$(sort <<<"$subcommands")" ]] ||
            fail "completion of 'rfidctl $command ': ${COMPREPLY[*]}, expected $(echo $subcommands)"
    fi
    COMP_WORDS=("$rfidctl" "$@" "-")
    COMPREPLY=()
    _rfidctl
    local option
    for option in $(help_items keep <<<"$help" | awk '$1 == "opt" { print $2 }'); do
        [[ " ${COMPREPLY[*]} " == *" $option "* ]] ||
            fail "completion of 'rfidctl $command -' lacks $option"
    done

    local subcommand
    for subcommand in $subcommands; do walk "$@" "$subcommand"; done
}
walk

for command in "${!page_sections[@]}"; do
    [[ -n ${seen_commands[$command]-} ]] ||
        fail "rfidctl.1 has a section for 'rfidctl $command', which rfidctl does not know"
done

# The window's options: Qt's help lists them as "  -h, --help  text" and "  --library <path>".
window_help=$("$rfid" --help) || fail "rfid --help failed"
compare "rfid options" \
    "$(awk '/^Options:$/ { on = 1; next } /^[^ ]/ { on = 0 } on && /^  -/ {
        split(substr($0, 3), columns, /  +/); n = split(columns[1], words, /[ ,]+/)
        for (i = 1; i <= n; i++) if (words[i] ~ /^-/) print "opt", words[i] }' <<<"$window_help")" \
    "$(manual_items "$pages/rfid.1" | awk -F'\t' '$1 == "OPTIONS" { print $2, $3 }')"

# The pages' headers name the programs' version.
version=$("$rfidctl" --version)
version="rfid ${version##* }"
for page in rfid.1 rfidctl.1; do
    grep -q "^\.TH .* \"$version\"" "$pages/$page" || fail "$page: its .TH line does not name $version"
done

# The pages render without a word from groff (where man is installed).
if command -v man >/dev/null; then
    for page in rfid.1 rfidctl.1; do
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$pages/$page" 2>&1 >/dev/null)
        [[ -z $warnings ]] || fail "$page: $warnings"
    done
fi

echo "${#seen_commands[@]} rfidctl commands and both pages checked: $failures failures"
((failures == 0))
