# SPDX-License-Identifier: MIT
# bash completion for tavrel-cli: its commands and options, snapshot files, slots after
# --slot, and after the snapshot of `set` the forty field names, each ready for its value.
_tavrel_cli() {
    local cur prev words cword
    _init_completion || return

    local command="" i snapshot_given=0 json=0
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --json) json=1 ;;
            --slot) ((i++)) ;;
            -*) ;;
            *) if [[ -z $command ]]; then command=${words[i]}; else snapshot_given=1; fi ;;
        esac
    done

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W 'show set history revert diff copy heal --help --version' -- "$cur"))
        return
    fi
    if [[ $cur == -* ]]; then
        case $command in
            show) COMPREPLY=($(compgen -W '--json --' -- "$cur")) ;;
            set) COMPREPLY=($(compgen -W '--as-typed --json --verbose --' -- "$cur")) ;;
            history) COMPREPLY=($(compgen -W '--json --' -- "$cur")) ;;
            revert) COMPREPLY=($(compgen -W '--force --verbose --' -- "$cur")) ;;
            diff) COMPREPLY=($(compgen -W '--json --' -- "$cur")) ;;
            copy | heal) COMPREPLY=($(compgen -W '--slot --verbose --' -- "$cur")) ;;
        esac
        return
    fi
    if [[ $prev == --slot ]]; then
        COMPREPLY=($(compgen -W '1 2 3 4' -- "$cur"))
        return
    fi
    if [[ $command == set && $snapshot_given == 1 && $json == 0 ]]; then
        local slot key names=()
        for slot in 1 2 3 4; do
            for key in LVL CurHP MaxHP CurMP MaxMP BHP ATK AGI DEF MaP; do
                names+=("p$slot$key=")
            done
        done
        compopt -o nospace
        COMPREPLY=($(compgen -W '${names[*]}' -- "$cur"))
        return
    fi
    _filedir
} &&
    complete -F _tavrel_cli tavrel-cli
