#!/usr/bin/env bash
# Fails when shellcheck finds a fault in a shell script: every tracked *.sh file and every other
# tracked file that starts with a shell's #! line (such as .ci/run). Settings: .shellcheckrc.
set -euo pipefail
cd "$(dirname "$0")/.."

shell_scripts=()
while IFS= read -r -d '' file; do
    if [[ $file == *.sh ]]; then
        shell_scripts+=("$file")
    elif [ -f "$file" ] && head -n1 "$file" | grep -qaE '^#!.*[/ ](ba)?sh$'; then
        shell_scripts+=("$file")
    fi
done < <(git ls-files -z)
shellcheck "${shell_scripts[@]}"
