#!/bin/sh
# Installs a verified, unpacked update of the client. The client starts it
# detached and then exits:
#   install.sh TARGET_APP NEW_APP JOB_DIR PID JOB_ID PROFILE
# It waits for the old client (PID) to end, swaps NEW_APP in at TARGET_APP
# (keeping the old bundle beside it), starts the new client with
# -update-job=JOB_ID and waits for its "ack" in JOB_DIR. Without one the old
# bundle goes back and is started with -update-recovery=JOB_ID, which records
# the build as failed. Everything it does is logged to JOB_DIR/install.log.

set -u

[ "$#" -eq 6 ] || { echo "usage: install.sh TARGET_APP NEW_APP JOB_DIR PID JOB_ID PROFILE" >&2; exit 2; }
target=$1
new_app=$2
job_dir=$3
pid=$4
job_id=$5
profile=$6

log() { printf '%s %s\n' "$(date -u +%Y-%m-%dT%H:%M:%SZ)" "$*" >>"$job_dir/install.log"; }

case $pid in '' | *[!0-9]*) exit 2 ;; esac
case $job_id in *[!0-9a-f]*) exit 2 ;; esac
[ "${#job_id}" -eq 32 ] || exit 2
case $target in *.app) ;; *) exit 2 ;; esac
[ -d "$job_dir" ] || exit 2
[ -d "$new_app" ] || { log "new app missing"; exit 1; }

wait_seconds=120
ack_seconds=60

# The old client has asked to exit; give it a bounded while.
waited=0
while kill -0 "$pid" 2>/dev/null; do
	if [ "$waited" -ge $((wait_seconds * 5)) ]; then
		log "old client $pid still running; nothing changed"
		exit 1
	fi
	sleep 0.2
	waited=$((waited + 1))
done

backup="$target.skarvel-old-$job_id"
start_client() {
	# $1: the bundle, $2: the switch naming the job.
	if [ -n "$profile" ]; then
		"$1/Contents/MacOS/Velmora" "$2" "-profile=$profile" >/dev/null 2>&1 &
	else
		"$1/Contents/MacOS/Velmora" "$2" >/dev/null 2>&1 &
	fi
}

if [ -e "$backup" ]; then
	log "backup $backup already exists; nothing changed"
	exit 1
fi
if ! mv -- "$target" "$backup"; then
	log "could not move the old app aside; nothing changed"
	exit 1
fi
if ! mv -- "$new_app" "$target"; then
	mv -- "$backup" "$target"
	log "could not move the new app in; old app restored"
	exit 1
fi
log "swapped; starting the new client"
start_client "$target" "-update-job=$job_id"

waited=0
while [ ! -s "$job_dir/ack" ]; do
	if [ "$waited" -ge $((ack_seconds * 5)) ]; then
		log "no acknowledgement; restoring the old app"
		mv -- "$target" "$target.skarvel-failed-$job_id" && mv -- "$backup" "$target"
		start_client "$target" "-update-recovery=$job_id"
		exit 1
	fi
	sleep 0.2
	waited=$((waited + 1))
done

rm -rf -- "$backup"
log "installed"
exit 0
