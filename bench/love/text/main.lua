-- A page of text drawn every frame: LINES lines of COLUMNS characters in a 16-pixel font, each
-- frame a full redraw. Prints how many pixels of the first frame the glyphs lit (red above half,
-- on black), the mean frame time over the measured frames, then quits.
local LINES = tonumber(os.getenv("LINES") or "40")
local COLUMNS = tonumber(os.getenv("COLUMNS") or "120")
local FRAMES = tonumber(os.getenv("FRAMES") or "120")
local FONT = os.getenv("FONT") or "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
local font, page, frame, t0
-- The same page the runner draws: printable characters in turn, a space every eighth.
local function makePage()
  local rows, k = {}, 0
  for _ = 1, LINES do
    local row = {}
    for c = 1, COLUMNS do
      if c % 8 == 0 then row[c] = " " else row[c] = string.char(33 + k % 94); k = k + 1 end
    end
    rows[#rows + 1] = table.concat(row)
  end
  return table.concat(rows, "\n")
end
-- A failure ends the run instead of waiting on the error screen.
function love.errorhandler(msg)
  print("love text: error: " .. tostring(msg))
end
function love.load()
  -- The font file lies outside the kit, where the kit's file system cannot reach: read it here.
  local file = assert(io.open(FONT, "rb"))
  local bytes = file:read("*a")
  file:close()
  font = love.graphics.newFont(love.filesystem.newFileData(bytes, "font.ttf"), 16)
  love.graphics.setFont(font)
  page = makePage()
  frame = 0
end
-- Pixels of the frame whose red is above half: the page drawn white on black.
local function countInk(image)
  local lit = 0
  for y = 0, image:getHeight() - 1 do
    for x = 0, image:getWidth() - 1 do
      if image:getPixel(x, y) > 0.5 then lit = lit + 1 end
    end
  end
  print(string.format("love text: %d ink pixels", lit))
end
function love.draw()
  love.graphics.print(page, 0, 0)
  frame = frame + 1
  if frame == 1 then love.graphics.captureScreenshot(countInk) end
  if frame == 10 then t0 = love.timer.getTime() end
  if frame == 10 + FRAMES then
    local dt = (love.timer.getTime() - t0) / FRAMES
    print(string.format("love text: %d glyphs, %.3f ms/frame", LINES * COLUMNS, dt * 1000))
    love.event.quit()
  end
end
