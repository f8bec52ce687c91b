# SPDX-License-Identifier: MIT
# fish completion for tavrel-cli: its commands and options, snapshot files, slots after
# --slot, and after the snapshot of `set` the forty field names, each ready for its value.

# The words typed before the cursor that are no options (nor a --slot's value), the
# program's name left out.
function __tavrel_cli_plain_words
    set -l after_slot 0
    for word in (commandline -opc)[2..-1]
        if test $after_slot -eq 1
            set after_slot 0
        else if test "$word" = --slot
            set after_slot 1
        else if not string match -q -- '-*' $word
            echo $word
        end
    end
end

function __tavrel_cli_needs_command
    test (count (__tavrel_cli_plain_words)) -eq 0
end

# After the snapshot of `set`, unless the values come as JSON.
function __tavrel_cli_wants_field
    set -l plain (__tavrel_cli_plain_words)
    test (count $plain) -ge 2; and test "$plain[1]" = set
    and not contains -- --json (commandline -opc)
end

function __tavrel_cli_field_names
    for slot in 1 2 3 4
        for key in LVL CurHP MaxHP CurMP MaxMP BHP ATK AGI DEF MaP
            echo p$slot$key=
        end
    end
end

complete -c tavrel-cli -n __tavrel_cli_needs_command -f -a 'show set history revert diff copy heal'
complete -c tavrel-cli -n __tavrel_cli_needs_command -l help -l version
complete -c tavrel-cli -n '__fish_seen_subcommand_from show history diff' -l json
complete -c tavrel-cli -n '__fish_seen_subcommand_from copy heal' -l slot -x -a '1 2 3 4'
complete -c tavrel-cli -n '__fish_seen_subcommand_from set' -l as-typed -l json
complete -c tavrel-cli -n '__fish_seen_subcommand_from revert' -l force
complete -c tavrel-cli -n '__fish_seen_subcommand_from set copy heal revert' -l verbose
complete -c tavrel-cli -n __tavrel_cli_wants_field -f -a '(__tavrel_cli_field_names)'
