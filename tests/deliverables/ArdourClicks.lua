ardour {
	["type"]    = "dsp",
	name        = "VESK Test Clicks",
	category    = "Utility",
	license     = "MIT",
	author      = "VESK tests",
	description = [[Replaces the input with a click of 0.5 twice a second on every channel.]]
}

-- Installed into the test's own Ardour configuration by the Ardour test.

function dsp_ioconfig ()
	return { { audio_in = -1, audio_out = -1 } }
end

local period = 24000
local position = 0

function dsp_init (rate)
	period = math.floor (rate / 2)
end

function dsp_run (ins, outs, n_samples)
	local first = (period - position % period) % period
	for c = 1, #outs do
		ARDOUR.DSP.memset (outs[c], 0, n_samples)
		local samples = outs[c]:array ()
		local k = first
		while k < n_samples do
			samples[k + 1] = 0.5
			k = k + period
		end
	end
	position = position + n_samples
end
