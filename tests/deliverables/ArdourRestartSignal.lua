ardour {
	["type"]    = "dsp",
	name        = "VESK Test Restart Signal",
	category    = "Utility",
	license     = "MIT",
	author      = "VESK tests",
	description = [[Replaces the input, from the start of rolling: noise for a second, silence, and a click of 0.5 at 2.5 s, on every channel.]]
}

-- Installed into the test's own Ardour configuration by the Ardour test.

function dsp_ioconfig ()
	return { { audio_in = -1, audio_out = -1 } }
end

local rate = 48000
local position = 0
local seed = 12345

function dsp_init (r)
	rate = r
end

-- A small linear congruential generator: the same noise in every run.
local function noise ()
	seed = (seed * 1103515245 + 12345) % 2147483648
	return seed / 2147483648 - 0.5
end

function dsp_run (ins, outs, n_samples)
	local noiseEnd = rate
	local click = math.floor (rate * 2.5)
	for c = 1, #outs do
		ARDOUR.DSP.memset (outs[c], 0, n_samples)
	end
	if not Session:transport_rolling () then
		return
	end
	for c = 1, #outs do
		local samples = outs[c]:array ()
		for k = 1, n_samples do
			local at = position + k - 1
			if at < noiseEnd then
				samples[k] = noise ()
			elseif at == click then
				samples[k] = 0.5
			end
		end
	end
	position = position + n_samples
end
