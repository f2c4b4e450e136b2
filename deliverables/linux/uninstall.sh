#!/usr/bin/env bash
# Removes what install.sh beside it installed for the current user; the presets and settings stay.
exec "$(dirname "$0")/install.sh" --uninstall
